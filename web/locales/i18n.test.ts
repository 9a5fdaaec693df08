// @vitest-environment jsdom
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { SqlJsPlatformAdapter } from '../platform/adapter/sqlJs';
import { changeLanguage, i18n, initTextResource, readLanguage } from './index';

const adapter = new SqlJsPlatformAdapter();

beforeAll(() => {
  window.localStorage.clear();
  initTextResource(adapter);
});

beforeEach(async () => {
  await i18n.changeLanguage('ru');
});

describe('plural forms', () => {
  // Russian: one for n mod 10 = 1 except 11; few for 2..4 except 12..14; many for the other whole
  // numbers; other for fractions. English: one for exactly 1, other otherwise.
  it.each<[number, string, string]>([
    [1, 'Удалить 1 заметку?', 'Delete 1 note?'],
    [2, 'Удалить 2 заметки?', 'Delete 2 notes?'],
    [5, 'Удалить 5 заметок?', 'Delete 5 notes?'],
    [11, 'Удалить 11 заметок?', 'Delete 11 notes?'],
    [21, 'Удалить 21 заметку?', 'Delete 21 notes?'],
    [22, 'Удалить 22 заметки?', 'Delete 22 notes?'],
    [25, 'Удалить 25 заметок?', 'Delete 25 notes?'],
    [1.5, 'Удалить 1.5 заметки?', 'Delete 1.5 notes?'],
  ])('deleteConfirm.bulkTitle with %d', async (count, russian, english) => {
    expect(i18n.t('deleteConfirm.bulkTitle', { count })).toBe(russian);
    await i18n.changeLanguage('en');
    expect(i18n.t('deleteConfirm.bulkTitle', { count })).toBe(english);
  });

  it.each<[number, string]>([
    [1, 'После открытия будет 1 окно заметок'],
    [3, 'После открытия будет 3 окна заметок'],
    [12, 'После открытия будет 12 окон заметок'],
  ])('windowCountWarning.body with %d in Russian', (count, start) => {
    expect(i18n.t('windowCountWarning.body', { count })).toMatch(new RegExp(`^${start} `));
  });

  it('uses the single Russian text of a group that only English splits', async () => {
    const russian = i18n.t('openInWindowsLimit.body', { count: 3 });
    expect(russian).toMatch(/^Уже открыто окон: 3 — /);
    expect(i18n.t('openInWindowsLimit.body', { count: 1 })).toMatch(/^Уже открыто окон: 1 — /);
    await i18n.changeLanguage('en');
    expect(i18n.t('openInWindowsLimit.body', { count: 1 })).toMatch(/^1 window is already open/);
    expect(i18n.t('openInWindowsLimit.body', { count: 3 })).toMatch(/^3 windows are already open/);
  });
});

describe('lookup', () => {
  it.each<[string, Record<string, unknown> | undefined, string, string]>([
    ['tray.open', undefined, 'Открыть Kelpa', 'Open Kelpa'],
    ['search.collapsedWithQuery', { query: 'a<b>' }, 'Поиск: «a<b>»', 'Search: “a<b>”'],
    ['narrowShelf.openPanels', undefined, 'Открытые панели — {{count}}', 'Open panels — {{count}}'],
    ['no.suchKey', undefined, 'no.suchKey', 'no.suchKey'],
  ])('%s', async (key, values, russian, english) => {
    expect(i18n.t(key, values)).toBe(russian);
    await i18n.changeLanguage('en');
    expect(i18n.t(key, values)).toBe(english);
  });

  it('falls back to Russian for a text missing in English', async () => {
    await i18n.changeLanguage('en');
    i18n.addResource('ru', 'translation', 'test.onlyRussian', 'Только по-русски');
    expect(i18n.t('test.onlyRussian')).toBe('Только по-русски');
  });
});

describe('language', () => {
  it.each<[string | null, string]>([
    [null, 'ru'],
    ['ru', 'ru'],
    ['en', 'en'],
    ['EN', 'ru'],
    ['de', 'ru'],
  ])('stored %j starts the page in %s', (stored, language) => {
    if (stored === null) window.localStorage.removeItem('kelpa:language');
    else window.localStorage.setItem('kelpa:language', stored);
    expect(readLanguage(adapter)).toBe(language);
  });

  it('changeLanguage stores the language, switches the texts and the document language, and sends no event', async () => {
    const events: string[] = [];
    const onAny = (e: Event) => events.push(e.type);
    window.addEventListener('kelpa:language-change', onAny);
    await changeLanguage('en', adapter);
    window.removeEventListener('kelpa:language-change', onAny);
    expect(window.localStorage.getItem('kelpa:language')).toBe('en');
    expect(document.documentElement.lang).toBe('en');
    expect(i18n.t('nav.notes')).toBe('Notes');
    expect(events).toEqual([]);
  });
});
