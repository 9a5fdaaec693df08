import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { TOOLTIP_ATTRIBUTE, TOOLTIP_FOCUS_ATTRIBUTE, TOOLTIP_SIDE_ATTRIBUTE } from './tooltip';
import { placeTooltip, type TooltipSide } from './tooltipPlacement';

/** How long the pointer rests on an element before its tooltip shows. */
export const TOOLTIP_DELAY_MS = 400;

const SIDES: readonly string[] = ['top', 'bottom', 'left', 'right'];

interface Shown {
  readonly target: Element;
  readonly label: string;
  readonly side: TooltipSide;
  /** Shown for the keyboard focus rather than the pointer. */
  readonly focus: boolean;
}

function namedElement(node: EventTarget | null): Element | null {
  return node instanceof Element ? node.closest(`[${TOOLTIP_ATTRIBUTE}]`) : null;
}

function shownFor(target: Element, focus: boolean): Shown | null {
  const label = target.getAttribute(TOOLTIP_ATTRIBUTE);
  if (!target.isConnected || label === null || label === '') return null;
  const side = target.getAttribute(TOOLTIP_SIDE_ATTRIBUTE) ?? 'top';
  return { target, label, side: SIDES.includes(side) ? (side as TooltipSide) : 'top', focus };
}

/**
 * The page's tooltip: the label of the element under the pointer (see `tooltipProps`), shown after a
 * short rest (a click leaves it, as the pointer still rests there). It goes as soon as the pointer
 * leaves the element or the window, at a key press (the key still reaches the page), a wheel turn
 * or a scroll, and when the element
 * leaves the page or loses its label (a changed label shows at once). An element marked to show it
 * on the focus too (`tooltipProps(label, side, { onFocus: true })`) shows it at once as it takes the
 * focus, and keeps it, wherever the pointer goes, until it loses the focus or a key is pressed
 * (Escape, say); another named element under the pointer takes its place.
 */
export function TooltipLayer() {
  const [shown, setShown] = useState<Shown | null>(null);
  const shownRef = useRef<Shown | null>(null);
  const boxRef = useRef<HTMLDivElement | null>(null);

  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | null = null;
    let pending: Element | null = null;
    let watch = 0;
    const show = (next: Shown | null) => {
      shownRef.current = next;
      setShown(next);
      cancelAnimationFrame(watch);
      if (next === null) return;
      // While shown, the element must stay on the page with a label; a new label (a copy button's
      // "Copied") shows in its place.
      const check = () => {
        const label = next.target.isConnected ? next.target.getAttribute(TOOLTIP_ATTRIBUTE) : null;
        if (label === null || label === '') show(null);
        else if (label !== next.label) show({ ...next, label });
        else watch = requestAnimationFrame(check);
      };
      watch = requestAnimationFrame(check);
    };
    const hide = () => {
      if (timer !== null) clearTimeout(timer);
      timer = null;
      pending = null;
      if (shownRef.current !== null) show(null);
    };
    // A tooltip the focus brought stays while its element keeps the focus.
    const keptByFocus = () => {
      const current = shownRef.current;
      return current !== null && current.focus && current.target.contains(document.activeElement);
    };
    const onOver = (event: PointerEvent) => {
      if (event.pointerType === 'touch') return;
      const target = namedElement(event.target);
      if (target === null) {
        if (keptByFocus()) {
          if (timer !== null) clearTimeout(timer);
          timer = null;
          pending = null;
        } else hide();
        return;
      }
      if (target === pending || target === shownRef.current?.target) return;
      hide();
      pending = target;
      timer = setTimeout(() => {
        timer = null;
        pending = null;
        const next = shownFor(target, false);
        if (next !== null) show(next);
      }, TOOLTIP_DELAY_MS);
    };
    const onOut = (event: PointerEvent) => {
      if (pending === null && keptByFocus()) return;
      const current = pending ?? shownRef.current?.target ?? null;
      if (current === null) return;
      const next = event.relatedTarget;
      if (next instanceof Node && current.contains(next)) return;
      hide();
    };
    const onFocusIn = (event: FocusEvent) => {
      const target = event.target instanceof Element && event.target.hasAttribute(TOOLTIP_FOCUS_ATTRIBUTE) ? event.target : null;
      if (target === null) return;
      const current = shownRef.current;
      if (current?.target === target) {
        if (!current.focus) show({ ...current, focus: true });
        return;
      }
      const next = shownFor(target, true);
      if (next === null) return;
      hide();
      show(next);
    };
    const onFocusOut = (event: FocusEvent) => {
      const current = shownRef.current;
      if (current !== null && current.focus && current.target === event.target) hide();
    };
    const options = { capture: true, passive: true };
    document.addEventListener('pointerover', onOver, options);
    document.addEventListener('pointerout', onOut, options);
    document.addEventListener('focusin', onFocusIn, options);
    document.addEventListener('focusout', onFocusOut, options);
    for (const name of ['keydown', 'wheel', 'scroll'] as const) document.addEventListener(name, hide, options);
    window.addEventListener('blur', hide);
    return () => {
      hide();
      cancelAnimationFrame(watch);
      document.removeEventListener('pointerover', onOver, options);
      document.removeEventListener('pointerout', onOut, options);
      document.removeEventListener('focusin', onFocusIn, options);
      document.removeEventListener('focusout', onFocusOut, options);
      for (const name of ['keydown', 'wheel', 'scroll'] as const) document.removeEventListener(name, hide, options);
      window.removeEventListener('blur', hide);
    };
  }, []);

  useLayoutEffect(() => {
    const box = boxRef.current;
    if (shown === null || box === null) return;
    const anchor = shown.target.getBoundingClientRect();
    const place = placeTooltip(
      shown.side,
      anchor,
      { width: box.offsetWidth, height: box.offsetHeight },
      { width: window.innerWidth, height: window.innerHeight },
    );
    box.style.left = `${place.left}px`;
    box.style.top = `${place.top}px`;
    box.dataset.side = place.side;
    box.style.visibility = 'visible';
  }, [shown]);

  if (shown === null) return null;
  return createPortal(
    <div ref={boxRef} className="kelpaTooltip" role="tooltip" style={{ visibility: 'hidden' }}>
      {shown.label}
    </div>,
    document.body,
  );
}
