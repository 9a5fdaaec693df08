// The probe's only visible part: short dark notices at the top centre of the window, above
// everything, that let clicks through and go away by themselves. Notices shown together stack.

import { PROBE_NOTICE_MS } from './probeConstants';

const STACK_ATTRIBUTE = 'data-click-probe-notices';

function noticeStack(doc: Document): HTMLElement {
  const existing = doc.querySelector<HTMLElement>(`[${STACK_ATTRIBUTE}]`);
  if (existing !== null) return existing;
  const stack = doc.createElement('div');
  stack.setAttribute(STACK_ATTRIBUTE, '');
  stack.setAttribute('role', 'status');
  Object.assign(stack.style, {
    position: 'fixed',
    top: '24px',
    left: '50%',
    transform: 'translateX(-50%)',
    zIndex: '2147483647',
    maxWidth: '80%',
    display: 'flex',
    flexDirection: 'column',
    alignItems: 'center',
    gap: '8px',
    pointerEvents: 'none',
  } satisfies Partial<CSSStyleDeclaration>);
  (doc.body ?? doc.documentElement).appendChild(stack);
  return stack;
}

/** Shows the text (line breaks kept) for PROBE_NOTICE_MS. */
export function showProbeNotice(text: string, doc: Document = document): void {
  const stack = noticeStack(doc);
  const box = doc.createElement('div');
  box.textContent = text;
  Object.assign(box.style, {
    padding: '8px 14px',
    borderRadius: '6px',
    background: '#1c1b20',
    color: '#ffffff',
    font: '13px system-ui, sans-serif',
    whiteSpace: 'pre-wrap',
    overflowWrap: 'anywhere',
    textAlign: 'center',
    pointerEvents: 'none',
    border: '1px solid rgba(255, 255, 255, 0.2)',
    boxShadow: '0 2px 10px rgba(0, 0, 0, 0.35)',
  } satisfies Partial<CSSStyleDeclaration>);
  stack.appendChild(box);
  setTimeout(() => {
    box.remove();
    if (stack.childElementCount === 0) stack.remove();
  }, PROBE_NOTICE_MS);
}
