// The static boot fallback of index.html: shown when a boot fails (and for render errors), hidden
// once a boot succeeded. Its markup holds English texts for a failure before the text resource is
// up; once it is, the fallback shows in the interface's language, the cause of a database failure
// included.

import { i18n } from '../../locales';
import { hostWindow } from '../../platform/host';
import { currentPlatform, isDesktopRuntime } from '../../platform/runtime';
import { copyTextToClipboard } from './copyText';

let bootFinished = false;

/** False until `hideBootFallback`; while false, the entry's global handlers show errors here. */
export function isBootFinished(): boolean {
  return bootFinished;
}

/** The page's own window frame: on while the fallback shows, off while the page draws its own. */
function setNativeDecorations(on: boolean): void {
  if (!isDesktopRuntime() || currentPlatform() === 'macos') return;
  hostWindow.setDecorations(on).catch(() => {});
}

/** The fallback's own texts in the interface's language; the markup's English while the text resource is not up. */
function translateFixedTexts(doc: Document): void {
  if (!i18n.isInitialized) return;
  const texts: readonly (readonly [string, string])[] = [
    ['#boot-fallback-error .boot-fallback-line', 'bootFallback.failed'],
    ['#boot-fallback-restart', 'bootFallback.restart'],
    ['#boot-fallback-copy', 'bootFallback.copyError'],
  ];
  for (const [selector, key] of texts) {
    const element = doc.querySelector(selector);
    if (element !== null) element.textContent = i18n.t(key);
  }
  doc.getElementById('boot-fallback')?.setAttribute('lang', i18n.language);
}

export function showBootFallbackError(message: string, doc: Document = document): void {
  const block = doc.getElementById('boot-fallback');
  if (block === null) return;
  translateFixedTexts(doc);
  const detail = doc.getElementById('boot-fallback-detail');
  if (detail !== null) detail.textContent = message === '' ? 'Unknown error' : message;
  doc.getElementById('boot-fallback-error')?.removeAttribute('hidden');
  block.removeAttribute('hidden');
  doc.documentElement.dataset['kelpaBoot'] = 'failed';
  setNativeDecorations(true);
}

/** Shows the failure's cause in plain words above the engine's text, one paragraph a line. */
export function showBootFallbackCause(lines: readonly string[], doc: Document = document): void {
  const cause = doc.getElementById('boot-fallback-cause');
  if (cause === null || lines.length === 0) return;
  cause.replaceChildren(
    ...lines.map((line) => {
      const paragraph = doc.createElement('div');
      paragraph.textContent = line;
      return paragraph;
    }),
  );
  cause.removeAttribute('hidden');
}

export function hideBootFallback(doc: Document = document): void {
  doc.getElementById('boot-fallback')?.setAttribute('hidden', '');
  bootFinished = true;
  doc.documentElement.dataset['kelpaBoot'] = 'ready';
  setNativeDecorations(false);
}

/** Wires the copy button to copy exactly the detail text. */
export function wireBootFallbackCopy(doc: Document = document): void {
  doc.getElementById('boot-fallback-copy')?.addEventListener('click', () => {
    void copyTextToClipboard(doc.getElementById('boot-fallback-detail')?.textContent ?? '', doc);
  });
}

/** The message of a thrown value: an Error's message, else its text form. */
export function failureText(error: unknown): string {
  if (error instanceof Error) return error.message;
  try {
    return String(error);
  } catch {
    return 'Unknown error';
  }
}
