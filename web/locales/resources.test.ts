// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import en from './en.json';
import fixedTexts from './fixedTexts.json';
import ru from './ru.json';

type Tree = { [key: string]: string | Tree };

function flatten(tree: Tree, prefix = ''): Map<string, string> {
  const out = new Map<string, string>();
  for (const [key, value] of Object.entries(tree)) {
    if (typeof value === 'string') out.set(prefix + key, value);
    else for (const [k, v] of flatten(value, `${prefix}${key}.`)) out.set(k, v);
  }
  return out;
}

const ruTexts = flatten(ru as Tree);
const enTexts = flatten(en as Tree);
const PLURAL = /_(one|few|many|other)$/;
const groupOf = (key: string) => key.replace(PLURAL, '');
// The one text that is a single Russian text but an English plural group.
const EN_ONLY_PLURAL = 'openInWindowsLimit.body';

describe('the two resources', () => {
  it('have the same keys apart from the plural forms each language needs', () => {
    const ruGroups = new Set([...ruTexts.keys()].map(groupOf));
    const enGroups = new Set([...enTexts.keys()].map(groupOf));
    expect([...enGroups].sort()).toEqual([...ruGroups].sort());
  });

  it('give each plural group the forms of its language', () => {
    const forms = (texts: Map<string, string>) => {
      const byGroup = new Map<string, string[]>();
      for (const key of texts.keys()) {
        const m = PLURAL.exec(key);
        if (m !== null) byGroup.set(groupOf(key), [...(byGroup.get(groupOf(key)) ?? []), m[1] ?? '']);
      }
      return byGroup;
    };
    const ruForms = forms(ruTexts);
    const enForms = forms(enTexts);
    for (const [group, list] of ruForms) expect(list.sort(), group).toEqual(['few', 'many', 'one', 'other']);
    for (const [group, list] of enForms) expect(list.sort(), group).toEqual(['one', 'other']);
    expect([...enForms.keys()].sort()).toEqual([...ruForms.keys(), EN_ONLY_PLURAL].sort());
    expect(ruTexts.has(EN_ONLY_PLURAL)).toBe(true);
  });

  it('hold only non-empty texts with the same placeholders in both languages', () => {
    const placeholders = (text: string) => [...new Set(text.match(/\{\{\w+\}\}/g) ?? [])].sort();
    for (const [key, text] of enTexts) {
      expect(text.trim(), key).not.toBe('');
      const russian = ruTexts.get(key) ?? ruTexts.get(groupOf(key)) ?? '';
      expect(placeholders(text), key).toEqual(placeholders(russian));
    }
  });

  it('carry every fixed text exactly as written', () => {
    const entries = Object.entries(fixedTexts as Record<string, { ru?: string; en?: string }>);
    expect(entries.length).toBeGreaterThan(0);
    for (const [key, { ru: russian, en: english }] of entries) {
      if (russian !== undefined) expect(ruTexts.get(key), `ru ${key}`).toBe(russian);
      if (english !== undefined) expect(enTexts.get(key), `en ${key}`).toBe(english);
    }
  });
});
