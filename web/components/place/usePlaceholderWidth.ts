import { useLayoutEffect, useState, type RefObject } from 'react';

/** The properties that decide how wide a line of the input's text is. */
const TEXT_STYLE = [
  'fontFamily',
  'fontSize',
  'fontStyle',
  'fontWeight',
  'fontStretch',
  'fontFeatureSettings',
  'fontVariationSettings',
  'letterSpacing',
  'wordSpacing',
] as const;

/** The width of the input's border box when its placeholder shows whole. */
function placeholderWidth(input: HTMLInputElement): number {
  const style = getComputedStyle(input);
  const probe = document.createElement('span');
  for (const name of TEXT_STYLE) probe.style[name] = style[name];
  probe.style.position = 'absolute';
  probe.style.visibility = 'hidden';
  probe.style.whiteSpace = 'pre';
  probe.textContent = input.placeholder;
  document.body.appendChild(probe);
  const text = probe.getBoundingClientRect().width;
  probe.remove();
  const frame = ['paddingLeft', 'paddingRight', 'borderLeftWidth', 'borderRightWidth'] as const;
  return Math.ceil(text + frame.reduce((sum, name) => sum + (parseFloat(style[name]) || 0), 0));
}

/**
 * How wide the first input inside the element must be for its placeholder to show whole, measured
 * again when the placeholder or the input's padding changes (`key` says when) and once the fonts
 * have loaded; 0 until measured.
 */
export function usePlaceholderWidth(ref: RefObject<HTMLElement | null>, key: string): number {
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const input = ref.current?.querySelector('input') ?? null;
    if (input === null) return;
    const measure = () => setWidth(placeholderWidth(input));
    measure();
    const fonts = typeof document !== 'undefined' && 'fonts' in document ? document.fonts : null;
    fonts?.addEventListener('loadingdone', measure);
    return () => fonts?.removeEventListener('loadingdone', measure);
  }, [ref, key]);
  return width;
}
