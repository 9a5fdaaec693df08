import type { EditorView } from '@codemirror/view';

/** The room for the editor's tooltips: the viewport cut down to every clipping ancestor's client box. */
export function editorTooltipSpace(view: EditorView): { top: number; left: number; bottom: number; right: number } {
  const doc = view.dom.ownerDocument;
  const win = doc.defaultView;
  let top = 0;
  let left = 0;
  let bottom = win?.innerHeight ?? doc.documentElement.clientHeight;
  let right = win?.innerWidth ?? doc.documentElement.clientWidth;
  for (let element = view.dom.parentElement; element !== null && element !== doc.body; element = element.parentElement) {
    const style = win?.getComputedStyle(element);
    if (style === undefined || style.overflow === 'visible') continue;
    const rect = element.getBoundingClientRect();
    const boxLeft = rect.left + element.clientLeft;
    const boxTop = rect.top + element.clientTop;
    top = Math.max(top, boxTop);
    left = Math.max(left, boxLeft);
    bottom = Math.min(bottom, boxTop + element.clientHeight);
    right = Math.min(right, boxLeft + element.clientWidth);
  }
  return { top, left, bottom, right };
}
