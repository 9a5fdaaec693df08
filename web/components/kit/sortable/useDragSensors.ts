// The drag sensors of every manually ordered list: the mouse after 4 px, a finger resting 250 ms
// within 5 px, and with the flag the keyboard (Space or Enter picks up, arrows move, Space, Enter or
// Tab drops, Escape cancels).

import { KeyboardSensor, MouseSensor, TouchSensor, useSensor, useSensors, type SensorDescriptor, type SensorOptions } from '@dnd-kit/core';
import { sortableKeyboardCoordinates } from '@dnd-kit/sortable';

const KEYBOARD_CODES = {
  start: ['Space', 'Enter'],
  cancel: ['Escape'],
  end: ['Space', 'Enter', 'Tab'],
};

export function useDragSensors(keyboard: boolean): SensorDescriptor<SensorOptions>[] {
  const mouse = useSensor(MouseSensor, { activationConstraint: { distance: 4 } });
  const touch = useSensor(TouchSensor, { activationConstraint: { delay: 250, tolerance: 5 } });
  const keys = useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates, keyboardCodes: KEYBOARD_CODES });
  const withKeys = useSensors(mouse, touch, keys);
  const withoutKeys = useSensors(mouse, touch);
  return keyboard ? withKeys : withoutKeys;
}
