import { CAPTURE_AWAIT_PARAM } from '../../feature/capture-start/captureWindow';

/** The frame path of the capture page's URL (`src`), or null when it is missing or empty. */
export function readCaptureSource(search: string): string | null {
  const src = new URLSearchParams(search).get('src');
  return src === null || src === '' ? null : src;
}

/** The token of a capture page made ahead of its frame (`await`), or null when there is none. */
export function readAwaitedCapture(search: string): string | null {
  const token = new URLSearchParams(search).get(CAPTURE_AWAIT_PARAM);
  return token === null || token === '' ? null : token;
}
