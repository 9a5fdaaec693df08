import type { TFunction } from 'i18next';
import { presentAction, type ActionEntityKind, type ActionFace, type EntityAction } from '../../../domain/selection';
import { actionGlyph } from '../actionGlyphs';
import type { HeaderAction } from './headerActions';

/** One item's face as the header reads it. */
export function headerFace(isPinned: boolean, isArchived: boolean): ActionFace {
  return { isPinned, isInSecondState: isArchived, isAttached: false, count: 1 };
}

/**
 * A header button for an entity action, labelled and drawn as the menus show it. Pin and archive
 * show their state; only delete forever is red (the trash takes a deleted item back).
 */
export function entityHeaderAction(
  t: TFunction,
  kind: ActionEntityKind,
  action: EntityAction,
  face: ActionFace,
  onSelect: () => void,
): HeaderAction {
  const active = action === 'pin' ? face.isPinned : action === 'archive' ? face.isInSecondState : undefined;
  return {
    key: action,
    label: t(presentAction(kind, action, face).labelKey),
    glyph: actionGlyph(action, face.isInSecondState),
    onSelect,
    ...(active === undefined ? {} : { active }),
    ...(action === 'deleteForever' ? { danger: true } : {}),
  };
}
