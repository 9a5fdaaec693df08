import { describe, expect, it } from 'vitest';
import { settingsCatalog } from './catalog';
import { DEFAULT_PINNED_SETTINGS, parsePinnedSettings, profileBlocks, toggleItemPin, toggleSectionPin, type PinnedEntry } from './pinned';
import type { VisibilityContext } from './visibility';

describe('reading the stored pin list', () => {
  it.each<[string, string | null, PinnedEntry[]]>([
    ['absent', null, [...DEFAULT_PINNED_SETTINGS]],
    ['not JSON', '[{"sectionId":', [...DEFAULT_PINNED_SETTINGS]],
    ['JSON that is no list', '{"sectionId":"theme"}', [...DEFAULT_PINNED_SETTINGS]],
    ['an empty list means nothing pinned', '[]', []],
    [
      'sections and items keep their order',
      '[{"sectionId":"windows","itemId":"tabs-enabled"},{"sectionId":"language"}]',
      [{ sectionId: 'windows', itemId: 'tabs-enabled' }, { sectionId: 'language' }],
    ],
    ['the backup section is not pinnable', '[{"sectionId":"language"},{"sectionId":"backup"}]', [...DEFAULT_PINNED_SETTINGS]],
    ['an unknown section', '[{"sectionId":"sync"}]', [...DEFAULT_PINNED_SETTINGS]],
    ['an unknown item', '[{"sectionId":"theme","itemId":"sepia"}]', [...DEFAULT_PINNED_SETTINGS]],
    ['an item of another section', '[{"sectionId":"theme","itemId":"tabs-enabled"}]', [...DEFAULT_PINNED_SETTINGS]],
    ['an action item', '[{"sectionId":"drawings","itemId":"media-folder"}]', [...DEFAULT_PINNED_SETTINGS]],
    ['an item id that is no text', '[{"sectionId":"theme","itemId":3}]', [...DEFAULT_PINNED_SETTINGS]],
    ['an element that is no object', '["theme"]', [...DEFAULT_PINNED_SETTINGS]],
    ['a hotkey item may be pinned', '[{"sectionId":"system","itemId":"quick-note"}]', [{ sectionId: 'system', itemId: 'quick-note' }]],
  ])('%s', (_name, stored, expected) => {
    expect(parsePinnedSettings(stored)).toEqual(expected);
  });
});

describe('toggling pins', () => {
  const theme: PinnedEntry = { sectionId: 'theme' };
  it.each<[string, PinnedEntry[], (e: PinnedEntry[]) => PinnedEntry[], PinnedEntry[]]>([
    ['pinning a section appends it', [theme], (e) => toggleSectionPin(e, 'language'), [theme, { sectionId: 'language' }]],
    [
      'unpinning a section removes it',
      [theme, { sectionId: 'language' }],
      (e) => toggleSectionPin(e, 'theme'),
      [{ sectionId: 'language' }],
    ],
    [
      'pinning an item of a pinned section replaces the section pin at the end',
      [{ sectionId: 'windows' }, theme],
      (e) => toggleItemPin(e, 'windows', 'max-mounted-editors'),
      [theme, { sectionId: 'windows', itemId: 'max-mounted-editors' }],
    ],
    [
      'pinning another item of the same section replaces the first one',
      [{ sectionId: 'windows', itemId: 'tabs-enabled' }, theme],
      (e) => toggleItemPin(e, 'windows', 'windows-enabled'),
      [theme, { sectionId: 'windows', itemId: 'windows-enabled' }],
    ],
    [
      'pinning a section drops the pins of its items',
      [{ sectionId: 'windows', itemId: 'tabs-enabled' }, theme],
      (e) => toggleSectionPin(e, 'windows'),
      [theme, { sectionId: 'windows' }],
    ],
    [
      'unpinning an item leaves the others',
      [{ sectionId: 'windows', itemId: 'tabs-enabled' }, theme],
      (e) => toggleItemPin(e, 'windows', 'tabs-enabled'),
      [theme],
    ],
  ])('%s', (_name, before, toggle, after) => {
    expect(toggle(before)).toEqual(after);
    // The result always reads back as written.
    expect(parsePinnedSettings(JSON.stringify(after))).toEqual(after);
  });
});

describe('the profile page', () => {
  const context: VisibilityContext = {
    editorNoteColor: false,
    drawingsEnabled: true,
    micaEnabled: false,
    isWindowsDesktop: false,
    isAndroid: false,
  };
  const shown = (entries: PinnedEntry[], ctx = context) =>
    profileBlocks(entries, ctx, settingsCatalog).map((b) => [b.titleSection?.id ?? null, b.items.map((i) => i.id)]);

  it('shows each entry in list order: sections with their title, items alone', () => {
    expect(shown([{ sectionId: 'windows', itemId: 'tabs-enabled' }, { sectionId: 'language' }])).toEqual([
      [null, ['tabs-enabled']],
      ['language', ['ru', 'en']],
    ]);
  });

  it('hides folder buttons, items hidden by other settings and sections left empty', () => {
    expect(shown([{ sectionId: 'drawings' }, { sectionId: 'editor' }, { sectionId: 'editor', itemId: 'satellite-note-color' }])).toEqual([
      ['drawings', ['drawings-enabled']],
      ['editor', ['editor-note-color']],
    ]);
    expect(shown([{ sectionId: 'editor' }], { ...context, editorNoteColor: true })).toEqual([
      ['editor', ['editor-note-color', 'satellite-note-color']],
    ]);
  });

  it('shows nothing for a section without visible items or an unknown entry', () => {
    const noSystem = { ...context, isAndroid: true };
    expect(shown([{ sectionId: 'system' }, { sectionId: 'nope' }, { sectionId: 'theme', itemId: 'nope' }], noSystem)).toEqual([]);
  });
});
