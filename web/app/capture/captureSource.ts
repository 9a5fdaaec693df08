/** The frame path of the capture page's URL (`src`), or null when it is missing or empty. */
export function readCaptureSource(search: string): string | null {
  const src = new URLSearchParams(search).get('src');
  return src === null || src === '' ? null : src;
}
