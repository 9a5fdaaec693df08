import { Menu } from '@mantine/core';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { longPressController, RowContextMenu, suppressGhostClicks } from '../menus';
import { runFieldCommand, type FieldCommand } from './fieldCommands';
import {
  inputMenuEntries,
  menuFieldOf,
  selectionOf,
  TOUCH_CONTEXT_MENU_GRACE_MS,
  type FieldSelection,
  type MenuField,
} from './inputMenuField';

interface OpenMenu {
  readonly field: MenuField;
  readonly selection: FieldSelection | null;
  readonly x: number;
  readonly y: number;
}

const ENTRIES: readonly { readonly command: FieldCommand; readonly label: string }[] = [
  { command: 'cut', label: 'actions.cut' },
  { command: 'copy', label: 'actions.copy' },
  { command: 'paste', label: 'actions.paste' },
  { command: 'selectAll', label: 'actions.selectAll' },
];

/**
 * The page's own menu for text fields, in place of the web view's: a right click opens it at the
 * pointer, a touch long press at the pressed point. Mounted once at the root of a page.
 */
export function InputContextMenu() {
  const { t } = useTranslation();
  const [open, setOpen] = useState<OpenMenu | null>(null);
  const lastTouchDown = useRef(Number.NEGATIVE_INFINITY);

  useEffect(() => {
    const openAt = (field: MenuField, x: number, y: number) => setOpen({ field, selection: selectionOf(field), x, y });

    let pressed: { field: MenuField; x: number; y: number } | null = null;
    const longPress = longPressController(() => ({
      onLongPress: () => {
        const press = pressed;
        pressed = null;
        if (press === null) return;
        suppressGhostClicks(press.x, press.y);
        openAt(press.field, press.x, press.y);
      },
    }));

    const onContextMenu = (event: MouseEvent) => {
      const field = menuFieldOf(event.target);
      if (field === null) return;
      // Only this menu opens for a field: neither the web view's nor a row's around it.
      event.preventDefault();
      event.stopPropagation();
      if (performance.now() - lastTouchDown.current < TOUCH_CONTEXT_MENU_GRACE_MS) return;
      // The menu key has no pointer: the menu opens under the field's start.
      if (event.button !== 2 && event.clientX === 0 && event.clientY === 0) {
        const rect = field.getBoundingClientRect();
        openAt(field, rect.left, rect.bottom);
        return;
      }
      openAt(field, event.clientX, event.clientY);
    };
    const onPointerDown = (event: PointerEvent) => {
      if (event.pointerType !== 'touch') return;
      lastTouchDown.current = performance.now();
      const field = menuFieldOf(event.target);
      if (field === null) return;
      pressed = { field, x: event.clientX, y: event.clientY };
      longPress.onPointerDown(event);
    };
    const listeners: [string, (event: PointerEvent) => void][] = [
      ['pointerdown', onPointerDown],
      ['pointermove', (event) => longPress.onPointerMove(event)],
      ['pointerup', (event) => longPress.onPointerUp(event)],
      ['pointercancel', (event) => longPress.onPointerCancel(event)],
    ];
    window.addEventListener('contextmenu', onContextMenu, true);
    for (const [kind, listener] of listeners) window.addEventListener(kind, listener as EventListener, true);
    return () => {
      longPress.dispose();
      window.removeEventListener('contextmenu', onContextMenu, true);
      for (const [kind, listener] of listeners) window.removeEventListener(kind, listener as EventListener, true);
    };
  }, []);

  if (open === null) return null;
  const enabled = inputMenuEntries(open.field, open.selection);
  const close = () => setOpen(null);
  return (
    <RowContextMenu x={open.x} y={open.y} onClose={close}>
      <div data-input-context-menu="">
        {ENTRIES.map(({ command, label }) => (
          <Menu.Item
            key={command}
            data-input-menu-item={command}
            disabled={!enabled[command]}
            onClick={() => {
              runFieldCommand(command, open.field, open.selection);
              close();
            }}
          >
            {t(label)}
          </Menu.Item>
        ))}
      </div>
    </RowContextMenu>
  );
}
