import { Menu } from '@mantine/core';
import type { ReactNode } from 'react';
import { RowContextMenu } from './RowContextMenu';

/** One entry of a row's context menu. */
export interface RowMenuEntry {
  readonly key: string;
  readonly label: string;
  readonly icon?: ReactNode;
  readonly danger?: boolean;
  readonly disabled?: boolean;
  readonly onSelect: () => void;
}

export interface RowMenuProps {
  readonly x: number;
  readonly y: number;
  readonly items: readonly RowMenuEntry[];
  readonly onClose: () => void;
}

/** A context menu built from a list of entries; choosing one runs it and closes the menu. */
export function RowMenu({ x, y, items, onClose }: RowMenuProps) {
  return (
    <RowContextMenu x={x} y={y} onClose={onClose} rowContextMenuMarker>
      {items.map((item) => (
        <Menu.Item
          key={item.key}
          data-row-menu-item={item.key}
          leftSection={item.icon}
          color={item.danger ? 'red' : undefined}
          disabled={item.disabled}
          // The menu closes itself after the click handler (onClose).
          onClick={item.onSelect}
        >
          {item.label}
        </Menu.Item>
      ))}
    </RowContextMenu>
  );
}
