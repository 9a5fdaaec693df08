// The entries of a management row's menu (tags, saved filters, colours), in their fixed order; each
// is present only when its callback is given, the pin entry always.

import type { TFunction } from 'i18next';
import { Icon } from '../../../platform/theme';
import type { RowMenuEntry } from '../../menus';
import { MANAGEMENT_GLYPHS } from './managementGlyphs';

export interface ManagementRowMenuInput {
  readonly t: TFunction;
  readonly isPinned: boolean;
  readonly onTogglePin: () => void;
  /** Present but null: the entry is shown disabled (the row is at that end). */
  readonly onMoveUp?: (() => void) | null;
  readonly onMoveDown?: (() => void) | null;
  readonly onRename?: () => void;
  readonly onEditComposition?: () => void;
  readonly onDelete?: () => void;
}

const noop = () => {};

export function managementRowMenu({
  t,
  isPinned,
  onTogglePin,
  onMoveUp,
  onMoveDown,
  onRename,
  onEditComposition,
  onDelete,
}: ManagementRowMenuInput): RowMenuEntry[] {
  const entries: RowMenuEntry[] = [
    {
      key: isPinned ? 'unpin' : 'pin',
      label: isPinned ? t('actions.unpin') : t('actions.pin'),
      icon: <Icon codePoint={MANAGEMENT_GLYPHS.pin} size="md" filled={isPinned} />,
      onSelect: onTogglePin,
    },
  ];
  if (onMoveUp !== undefined) {
    entries.push({
      key: 'move-up',
      label: t('actions.moveUp'),
      icon: <Icon codePoint={MANAGEMENT_GLYPHS.moveUp} size="md" />,
      disabled: onMoveUp === null,
      onSelect: onMoveUp ?? noop,
    });
  }
  if (onMoveDown !== undefined) {
    entries.push({
      key: 'move-down',
      label: t('actions.moveDown'),
      icon: <Icon codePoint={MANAGEMENT_GLYPHS.moveDown} size="md" />,
      disabled: onMoveDown === null,
      onSelect: onMoveDown ?? noop,
    });
  }
  if (onRename !== undefined) {
    entries.push({
      key: 'rename',
      label: t('actions.rename'),
      icon: <Icon codePoint={MANAGEMENT_GLYPHS.edit} size="md" />,
      onSelect: onRename,
    });
  }
  if (onEditComposition !== undefined) {
    entries.push({
      key: 'edit-composition',
      label: t('savedFilters.editComposition'),
      icon: <Icon codePoint={MANAGEMENT_GLYPHS.tune} size="md" />,
      onSelect: onEditComposition,
    });
  }
  if (onDelete !== undefined) {
    entries.push({
      key: 'delete',
      label: t('actions.delete'),
      icon: <Icon codePoint={MANAGEMENT_GLYPHS.delete} size="md" />,
      danger: true,
      onSelect: onDelete,
    });
  }
  return entries;
}
