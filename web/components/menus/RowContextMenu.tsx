import { Menu, Portal } from '@mantine/core';
import type { ReactNode } from 'react';
import { useCloseOnScroll } from './useCloseOnScroll';
import './menus.css';

export interface RowContextMenuProps {
  /** The pointer position in the viewport. */
  readonly x: number;
  readonly y: number;
  readonly onClose: () => void;
  /** The menu items (`Menu.Item`, `Menu.Divider`, ...). */
  readonly children: ReactNode;
  /** Marks the dropdown with `data-row-context-menu`. */
  readonly rowContextMenuMarker?: boolean;
}

/** Dropdown height limited to the space below (or above) the point; it scrolls beyond that. */
const SIZE_MIDDLEWARE = {
  size: {
    apply({ availableHeight, elements }: { availableHeight: number; elements: { floating: HTMLElement } }) {
      elements.floating.style.maxHeight = `${Math.max(0, availableHeight)}px`;
      elements.floating.style.overflowY = 'auto';
    },
  },
};

/** The positioned shell of a context menu: an always-open menu anchored at a zero-size box at (x, y). */
export function RowContextMenu({ x, y, onClose, children, rowContextMenuMarker = false }: RowContextMenuProps) {
  useCloseOnScroll(onClose);
  return (
    <Portal>
      <div className="rowContextMenuAnchor" style={{ left: x, top: y }}>
        <Menu
          opened
          onClose={onClose}
          position="bottom-start"
          shadow="md"
          width={220}
          withinPortal
          returnFocus
          middlewares={SIZE_MIDDLEWARE}
        >
          <Menu.Target>
            <div className="rowContextMenuTarget" />
          </Menu.Target>
          <Menu.Dropdown {...(rowContextMenuMarker ? { 'data-row-context-menu': '' } : {})}>{children}</Menu.Dropdown>
        </Menu>
      </div>
    </Portal>
  );
}
