import { hostWindow } from '../../platform/host';
import type { ResizeDirection } from '../../platform/host/window';
import { useLastPointerType } from './useLastPointerType';
import { allowWindowDrag } from './windowDrag';

const DIRECTIONS: readonly ResizeDirection[] = ['North', 'West', 'East', 'South', 'NorthWest', 'NorthEast', 'SouthWest', 'SouthEast'];

/** Eight invisible bands along the edges and corners of the frameless window that start a resize. */
export function WindowResizeHandles() {
  const pointer = useLastPointerType();
  return (
    <>
      {DIRECTIONS.map((direction) => (
        <div
          key={direction}
          className={`windowResizeHandle windowResize${direction}`}
          aria-hidden="true"
          onPointerDown={pointer.onPointerDown}
          onMouseDown={(event) => {
            if (!allowWindowDrag({ button: event.button, pointerType: pointer.current() }, `resize ${direction}`)) return;
            event.preventDefault();
            hostWindow.startResizeDragging(direction).catch((err: unknown) => console.error('[titlebar] resize failed', err));
          }}
        />
      ))}
    </>
  );
}
