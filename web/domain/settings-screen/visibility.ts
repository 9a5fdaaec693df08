// Which items of a section each page shows, from the values that hide some of them.

import type { SettingsItem, SettingsSection } from './catalog';

export interface VisibilityContext {
  readonly editorNoteColor: boolean;
  readonly drawingsEnabled: boolean;
  readonly micaEnabled: boolean;
  /** Inside the desktop host on Windows: the only place with window backdrops. */
  readonly isWindowsDesktop: boolean;
  readonly isAndroid: boolean;
}

export type SettingsPageKind = 'settings' | 'profile';

function isItemVisible(item: SettingsItem, context: VisibilityContext, page: SettingsPageKind): boolean {
  if (context.isAndroid && item.androidUnsupported === true) return false;
  if (item.id === 'satellite-note-color' && !context.editorNoteColor) return false;
  if (item.id === 'mica' && !context.isWindowsDesktop) return false;
  if (item.id === 'mica-effect' && (!context.isWindowsDesktop || !context.micaEnabled)) return false;
  // The profile page has no folder buttons; the settings page hides the drawings folder while
  // drawings are off.
  if (page === 'profile' && item.kind === 'action') return false;
  if (page === 'settings' && item.id === 'media-folder' && !context.drawingsEnabled) return false;
  return true;
}

export function visibleItems(section: SettingsSection, context: VisibilityContext, page: SettingsPageKind): SettingsItem[] {
  return section.items.filter((item) => isItemVisible(item, context, page));
}
