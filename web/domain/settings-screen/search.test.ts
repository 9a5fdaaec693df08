import i18next from 'i18next';
import { beforeAll, describe, expect, it } from 'vitest';
import { translationResources } from '../../locales';
import { settingsCatalog } from './catalog';
import { searchSettings } from './search';
import { visibleItems, type VisibilityContext } from './visibility';

const base: VisibilityContext = {
  editorNoteColor: false,
  drawingsEnabled: true,
  micaEnabled: false,
  isWindowsDesktop: false,
  isAndroid: false,
};

const i18n = i18next.createInstance();
beforeAll(async () => {
  await i18n.init({ ...translationResources, lng: 'en' });
});

function shown(query: string, context = base, language = 'en') {
  const t = i18n.getFixedT(language);
  return searchSettings(settingsCatalog, query, (key) => t(key), context).map((s) => [s.section.id, s.items.map((i) => i.id)]);
}

describe('which items a section shows', () => {
  const ids = (sectionId: string, context: VisibilityContext, page: 'settings' | 'profile' = 'settings') =>
    visibleItems(
      settingsCatalog.find((s) => s.id === sectionId)!,
      context,
      page,
    ).map((i) => i.id);

  it.each<[string, string, Partial<VisibilityContext>, 'settings' | 'profile', string[]]>([
    ['satellite colour hidden while the editor colour is off', 'editor', {}, 'settings', ['editor-note-color']],
    [
      'satellite colour shown with the editor colour',
      'editor',
      { editorNoteColor: true },
      'settings',
      ['editor-note-color', 'satellite-note-color'],
    ],
    ['drawings folder hidden while drawings are off', 'drawings', { drawingsEnabled: false }, 'settings', ['drawings-enabled']],
    ['drawings folder shown while drawings are on', 'drawings', {}, 'settings', ['drawings-enabled', 'media-folder']],
    ['no backdrop outside the Windows desktop', 'system', { micaEnabled: true }, 'settings', ['tray', 'quick-note']],
    ['backdrop effect only while the backdrop is on', 'system', { isWindowsDesktop: true }, 'settings', ['tray', 'quick-note', 'mica']],
    [
      'backdrop and its effect on the Windows desktop',
      'system',
      { isWindowsDesktop: true, micaEnabled: true },
      'settings',
      ['tray', 'quick-note', 'mica', 'mica-effect'],
    ],
    [
      'Android drops what it cannot do',
      'windows',
      { isAndroid: true },
      'settings',
      ['tabs-enabled', 'max-mounted-editors', 'batch-open-warning'],
    ],
    ['the profile page shows no folder button', 'backup', {}, 'profile', []],
  ])('%s', (_name, sectionId, context, page, expected) => {
    expect(ids(sectionId, { ...base, ...context }, page)).toEqual(expected);
  });
});

describe('searching the settings', () => {
  it('an empty or blank query shows every section with items', () => {
    const all = shown('   ');
    expect(all.map(([id]) => id)).toEqual([
      'profile',
      'language',
      'week-start',
      'theme',
      'editor',
      'tasks',
      'drawings',
      'list',
      'system',
      'windows',
      'backup',
    ]);
  });

  it.each<[string, string, [string, string[]][]]>([
    ['an item label matches alone', 'memory', [['windows', ['max-mounted-editors']]]],
    [
      'a section title matches with all its items',
      'tabs',
      [['windows', ['tabs-enabled', 'max-mounted-editors', 'windows-enabled', 'max-satellite-windows', 'batch-open-warning']]],
    ],
    ['trimmed and case-insensitive', '  MEMORY ', [['windows', ['max-mounted-editors']]]],
    ['an item of a hidden kind never matches', 'backdrop', []],
    ['nothing found', 'zzz', []],
    ['the quick-note field matches by its catalogue label', 'quick', [['system', ['quick-note']]]],
  ])('%s', (_name, query, expected) => {
    expect(shown(query)).toEqual(expected);
  });

  it('matches the texts of the current language', () => {
    expect(shown('memory', base, 'ru')).toEqual([]);
    expect(shown('памяти', base, 'ru')).toEqual([['windows', ['max-mounted-editors']]]);
  });

  it('matches the GNOME label of the tray switch too', () => {
    expect(shown('background')).toEqual([['system', ['tray']]]);
  });

  it('leaves out items hidden by other settings', () => {
    expect(shown('windows', { ...base, isAndroid: true }).map(([id]) => id)).toEqual(['windows']);
    expect(shown('note color')).toEqual([['editor', ['editor-note-color']]]);
  });
});
