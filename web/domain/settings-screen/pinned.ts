// The pinned settings (`kelpa:pinned-settings`): an ordered list of whole sections and single
// items that the profile page shows. A section has at most one pin: itself or one of its items.

import type { PlatformAdapter } from '../../platform/adapter';
import { SETTING_KEYS } from '../../platform/settings';
import { settingsCatalog, type SettingsItem, type SettingsSection } from './catalog';
import { visibleItems, type VisibilityContext } from './visibility';

export interface PinnedEntry {
  readonly sectionId: string;
  readonly itemId?: string;
}

export const DEFAULT_PINNED_SETTINGS: readonly PinnedEntry[] = [{ sectionId: 'theme' }];

function entryOf(value: unknown, catalog: readonly SettingsSection[]): PinnedEntry | null {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
  const { sectionId, itemId } = value as { sectionId?: unknown; itemId?: unknown };
  if (typeof sectionId !== 'string') return null;
  const section = catalog.find((s) => s.id === sectionId);
  if (section === undefined || !section.pinnable) return null;
  if (itemId === undefined) return { sectionId };
  if (typeof itemId !== 'string') return null;
  const item = section.items.find((i) => i.id === itemId);
  if (item === undefined || item.kind === 'action') return null;
  return { sectionId, itemId };
}

/**
 * The stored list; absent, not JSON, not a list or holding any entry that fails the catalogue
 * check reads as the default (the theme section). An empty list is valid: nothing pinned.
 */
export function parsePinnedSettings(stored: string | null, catalog: readonly SettingsSection[] = settingsCatalog): PinnedEntry[] {
  if (stored === null) return [...DEFAULT_PINNED_SETTINGS];
  let value: unknown;
  try {
    value = JSON.parse(stored);
  } catch {
    return [...DEFAULT_PINNED_SETTINGS];
  }
  if (!Array.isArray(value)) return [...DEFAULT_PINNED_SETTINGS];
  const entries: PinnedEntry[] = [];
  for (const element of value) {
    const entry = entryOf(element, catalog);
    if (entry === null) return [...DEFAULT_PINNED_SETTINGS];
    entries.push(entry);
  }
  return entries;
}

export function readPinnedSettings(adapter: PlatformAdapter): PinnedEntry[] {
  return parsePinnedSettings(adapter.getSetting(SETTING_KEYS.pinnedSettings));
}

export function writePinnedSettings(adapter: PlatformAdapter, entries: readonly PinnedEntry[]): void {
  adapter.setSetting(
    SETTING_KEYS.pinnedSettings,
    JSON.stringify(
      entries.map((e) => (e.itemId === undefined ? { sectionId: e.sectionId } : { sectionId: e.sectionId, itemId: e.itemId })),
    ),
  );
}

export function isSectionPinned(entries: readonly PinnedEntry[], sectionId: string): boolean {
  return entries.some((e) => e.sectionId === sectionId && e.itemId === undefined);
}

export function isItemPinned(entries: readonly PinnedEntry[], sectionId: string, itemId: string): boolean {
  return entries.some((e) => e.sectionId === sectionId && e.itemId === itemId);
}

/** Unpins the section, or pins it at the end in place of any pin of its items. */
export function toggleSectionPin(entries: readonly PinnedEntry[], sectionId: string): PinnedEntry[] {
  if (isSectionPinned(entries, sectionId)) return entries.filter((e) => !(e.sectionId === sectionId && e.itemId === undefined));
  return [...entries.filter((e) => e.sectionId !== sectionId), { sectionId }];
}

/** Unpins the item, or pins it at the end in place of its section's pin or another item's. */
export function toggleItemPin(entries: readonly PinnedEntry[], sectionId: string, itemId: string): PinnedEntry[] {
  if (isItemPinned(entries, sectionId, itemId)) return entries.filter((e) => !(e.sectionId === sectionId && e.itemId === itemId));
  return [...entries.filter((e) => e.sectionId !== sectionId), { sectionId, itemId }];
}

export interface ProfileBlock {
  readonly key: string;
  /** The section shown with its title, or null for a single pinned item shown without one. */
  readonly titleSection: SettingsSection | null;
  readonly section: SettingsSection;
  readonly items: readonly SettingsItem[];
}

/** What the profile page shows, entry by entry; unknown or hidden entries show nothing. */
export function profileBlocks(
  entries: readonly PinnedEntry[],
  context: VisibilityContext,
  catalog: readonly SettingsSection[] = settingsCatalog,
): ProfileBlock[] {
  const blocks: ProfileBlock[] = [];
  for (const entry of entries) {
    const section = catalog.find((s) => s.id === entry.sectionId);
    if (section === undefined) continue;
    const items = visibleItems(section, context, 'profile');
    if (entry.itemId === undefined) {
      if (items.length > 0) blocks.push({ key: section.id, titleSection: section, section, items });
      continue;
    }
    const item = items.find((i) => i.id === entry.itemId);
    if (item !== undefined) blocks.push({ key: `${section.id}/${item.id}`, titleSection: null, section, items: [item] });
  }
  return blocks;
}
