// The settings page's search: sections whose title matches show all their visible items, other
// sections only the items whose label matches, in the texts of the current language.

import type { SettingsItem, SettingsSection } from './catalog';
import { visibleItems, type VisibilityContext } from './visibility';

export interface ShownSection {
  readonly section: SettingsSection;
  readonly items: readonly SettingsItem[];
}

/** Translates a text key in the current language. */
export type Translate = (key: string) => string;

function normalizeSettingsQuery(text: string): string {
  return text.trim().toLowerCase();
}

export function searchSettings(
  catalog: readonly SettingsSection[],
  queryText: string,
  translate: Translate,
  context: VisibilityContext,
): ShownSection[] {
  const query = normalizeSettingsQuery(queryText);
  const contains = (key: string | undefined) => key !== undefined && translate(key).toLowerCase().includes(query);
  const shown: ShownSection[] = [];
  for (const section of catalog) {
    const items = visibleItems(section, context, 'settings');
    if (items.length === 0) continue;
    if (query === '' || contains(section.titleKey)) {
      shown.push({ section, items });
      continue;
    }
    const matching = items.filter((item) => contains(item.labelKey) || contains(item.labelGnomeKey));
    if (matching.length > 0) shown.push({ section, items: matching });
  }
  return shown;
}
