import { useEffect, useRef, useState, type RefObject } from 'react';

/** How long the floating sidebar slides in and out. */
const FLOAT_ANIMATION_MS = 200;

export type FloatingPhase = 'docked' | 'floating' | 'closing';

/** Leaving the floating mode keeps the floating look for 200 ms while it slides out. */
export function useFloatingPhase(floating: boolean): FloatingPhase {
  const [phase, setPhase] = useState<FloatingPhase>(floating ? 'floating' : 'docked');
  useEffect(() => {
    if (floating) {
      setPhase('floating');
      return;
    }
    setPhase((prev) => (prev === 'floating' ? 'closing' : prev));
    const timer = setTimeout(() => setPhase('docked'), FLOAT_ANIMATION_MS);
    return () => clearTimeout(timer);
  }, [floating]);
  return phase;
}

function isEditableTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || target.tagName === 'INPUT' || target.tagName === 'TEXTAREA';
}

function insidePopup(target: EventTarget | null): boolean {
  return (
    target instanceof Element &&
    target.closest('.mantine-Popover-dropdown, .mantine-Menu-dropdown, [role="dialog"], [role="listbox"]') !== null
  );
}

/** Escape while a shortcut is being recorded belongs to the recorder. */
function insideHotkeyRecorder(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest('[data-hotkey-recorder]') !== null;
}

/**
 * While the sidebar floats or shows a sub-page: Escape (not from a field or a popup) closes it,
 * and a press outside the floating sidebar (not inside a popup) closes the floating one.
 */
export function useSidebarDismiss(
  active: boolean,
  floating: boolean,
  sidebarRef: RefObject<HTMLElement | null>,
  onDismiss: () => void,
): void {
  const onDismissRef = useRef(onDismiss);
  onDismissRef.current = onDismiss;
  useEffect(() => {
    if (!active) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      if (isEditableTarget(event.target) || insidePopup(event.target) || insideHotkeyRecorder(event.target)) return;
      onDismissRef.current();
    };
    const onPointerDown = (event: PointerEvent) => {
      if (!floating) return;
      const target = event.target;
      if (target instanceof Node && sidebarRef.current?.contains(target)) return;
      if (insidePopup(target)) return;
      onDismissRef.current();
    };
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('pointerdown', onPointerDown, true);
    return () => {
      window.removeEventListener('keydown', onKeyDown);
      window.removeEventListener('pointerdown', onPointerDown, true);
    };
  }, [active, floating, sidebarRef]);
}
