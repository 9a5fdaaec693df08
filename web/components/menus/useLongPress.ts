import { useEffect, useRef } from 'react';
import { longPressController, type LongPressController, type LongPressHandlers, type LongPressOptions } from './longPressController';

/**
 * One long-press controller per component, created on first use and disposed when the component
 * goes away; the options of the latest render are the ones read at each event.
 */
export function useLongPress(options: LongPressOptions): LongPressHandlers {
  const optionsRef = useRef(options);
  optionsRef.current = options;
  const controllerRef = useRef<LongPressController | null>(null);
  if (controllerRef.current === null) controllerRef.current = longPressController(() => optionsRef.current);
  useEffect(() => {
    const controller = controllerRef.current;
    return () => {
      controller?.dispose();
    };
  }, []);
  const handlersRef = useRef<LongPressHandlers | null>(null);
  if (handlersRef.current === null) {
    const current = (): LongPressController => {
      const controller = controllerRef.current;
      if (controller === null) throw new Error('useLongPress: controller missing');
      return controller;
    };
    handlersRef.current = {
      onPointerDown: (event) => current().onPointerDown(event),
      onPointerUp: (event) => current().onPointerUp(event),
      onPointerLeave: (event) => current().onPointerLeave(event),
      onPointerMove: (event) => current().onPointerMove(event),
      onPointerCancel: (event) => current().onPointerCancel(event),
    };
  }
  return handlersRef.current;
}
