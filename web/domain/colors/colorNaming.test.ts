// Colour display names in both languages with and without the user's names, the style classes,
// and the groups of the colours page.

import i18next, { type TFunction } from 'i18next';
import { beforeAll, describe, expect, it } from 'vitest';
import { translationResources } from '../../locales';
import { COLOR_KEYS, colorClassName, colorDisplayName, colorGroups, hasColor, type ColorDisplayNames, type ColorKey } from './index';

const texts: Record<string, TFunction> = {};
beforeAll(async () => {
  for (const lng of ['en', 'ru']) {
    const instance = i18next.createInstance();
    await instance.init({ ...translationResources, lng });
    texts[lng] = instance.t;
  }
});

describe('colour display name', () => {
  it.each<{ name: string; names: ColorDisplayNames; key: string; en: string; ru: string }>([
    { name: 'built-in name', names: {}, key: 'sky', en: 'Sky', ru: 'Небесный' },
    { name: 'the default colour', names: {}, key: 'default', en: 'Default', ru: 'Обычный' },
    { name: "the user's name in both languages", names: { sky: 'Ocean' }, key: 'sky', en: 'Ocean', ru: 'Ocean' },
    { name: 'an empty user name falls back', names: { sky: '' }, key: 'sky', en: 'Sky', ru: 'Небесный' },
    { name: "another colour's name does not leak", names: { moss: 'Forest' }, key: 'sky', en: 'Sky', ru: 'Небесный' },
    { name: 'an unknown key is shown as it is', names: {}, key: 'violet', en: 'violet', ru: 'violet' },
  ])('$name', ({ names, key, en, ru }) => {
    expect(colorDisplayName(names, texts['en']!, key)).toBe(en);
    expect(colorDisplayName(names, texts['ru']!, key)).toBe(ru);
  });

  it.each([
    ['sky', 'cSky', true],
    ['default', 'cDefault', false],
    ['violet', 'cDefault', false],
    [null, 'cDefault', false],
  ])('%s paints with %s', (key, className, coloured) => {
    expect(colorClassName(key)).toBe(className);
    expect(hasColor(key)).toBe(coloured);
  });
});

describe('colours page groups', () => {
  const nameOf = (names: ColorDisplayNames) => (key: ColorKey) => colorDisplayName(names, texts['en']!, key);
  it.each<{
    name: string;
    pinned: ColorKey[];
    inUse: ColorKey[];
    search?: string;
    names?: ColorDisplayNames;
    want: Record<string, string[]>;
  }>([
    {
      name: 'no pinned and no coloured notes: all twelve are free',
      pinned: [],
      inUse: [],
      want: { pinned: [], inUse: [], free: [...COLOR_KEYS] },
    },
    {
      name: 'notes without a colour put default in use',
      pinned: [],
      inUse: ['default'],
      want: { pinned: [], inUse: ['default'], free: COLOR_KEYS.filter((k) => k !== 'default') },
    },
    {
      name: 'pinned in the user order, in use and free in key order, each once',
      pinned: ['plum', 'sky'],
      inUse: ['sky', 'moss', 'gray'],
      want: {
        pinned: ['plum', 'sky'],
        inUse: ['gray', 'moss'],
        free: ['default', 'yellow', 'coral', 'cherry', 'sand', 'mint', 'teal', 'lilac'],
      },
    },
    {
      name: "the search finds a part of the user's name",
      pinned: ['sky'],
      inUse: [],
      search: '  OCE ',
      names: { sky: 'Ocean' },
      want: { pinned: ['sky'], inUse: [], free: [] },
    },
    {
      name: 'the built-in name no longer matches once renamed',
      pinned: [],
      inUse: [],
      search: 'sky',
      names: { sky: 'Ocean' },
      want: { pinned: [], inUse: [], free: [] },
    },
    {
      name: 'the search matches built-in names',
      pinned: [],
      inUse: ['mint'],
      search: 'm',
      want: { pinned: [], inUse: ['mint'], free: ['moss', 'plum'] },
    },
  ])('$name', ({ pinned, inUse, search = '', names = {}, want }) => {
    expect(colorGroups({ pinned, inUse, search, nameOf: nameOf(names) })).toEqual(want);
  });
});
