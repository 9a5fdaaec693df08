import { describe, expect, test } from 'vitest';
import { canonicalLinkTitle } from './canonicalTitle';
import { extractWikiLinkTitles, findWikiLinks, newestNoteId } from './wikiLinks';

describe('findWikiLinks', () => {
  test.each([
    { name: 'one link', text: 'see [[Plan]] now', links: [{ from: 4, to: 12, raw: 'Plan' }] },
    {
      name: 'two links in order',
      text: '[[a]][[b]]',
      links: [
        { from: 0, to: 5, raw: 'a' },
        { from: 5, to: 10, raw: 'b' },
      ],
    },
    { name: 'single ] inside is kept', text: '[[a]b]]', links: [{ from: 0, to: 7, raw: 'a]b' }] },
    { name: 'inner [[ belongs to the raw title', text: '[[a [[b]]', links: [{ from: 0, to: 9, raw: 'a [[b' }] },
    { name: 'white space kept in raw', text: '[[  Plan  ]]', links: [{ from: 0, to: 12, raw: '  Plan  ' }] },
    { name: 'empty link is none', text: '[[]]', links: [] },
    { name: 'unterminated', text: '[[Plan] and more', links: [] },
    { name: 'unterminated, later link found', text: '[[open [[b]]', links: [{ from: 0, to: 12, raw: 'open [[b' }] },
    { name: 'never spans a line feed', text: '[[a\nb]]', links: [] },
    { name: 'never spans a carriage return', text: '[[a\rb]]', links: [] },
    { name: 'single brackets are no link', text: '[a] [b]]', links: [] },
    { name: 'triple closing bracket ends at the first pair', text: '[[a]]]', links: [{ from: 0, to: 5, raw: 'a' }] },
    { name: 'offsets in UTF-16 units', text: '😀 [[Ёж]]', links: [{ from: 3, to: 9, raw: 'Ёж' }] },
  ])('$name', ({ text, links }) => {
    expect(findWikiLinks(text)).toEqual(links);
  });

  test('a skipped match resumes one character after its start', () => {
    // The whole `[[[[b]]` is one match; skipping it, and the match one character later, lets
    // the inner `[[b]]` be found.
    const text = '[[[[b]]';
    const asked: Array<[number, number]> = [];
    const links = findWikiLinks(text, (from, to) => {
      asked.push([from, to]);
      return from < 2;
    });
    expect(links).toEqual([{ from: 2, to: 7, raw: 'b' }]);
    expect(asked).toEqual([
      [0, 7],
      [1, 7],
      [2, 7],
    ]);
  });

  test('a skipped match lets a later link on the line through', () => {
    const text = '`[[a]]` and [[b]]';
    const code = { from: 0, to: 7 };
    const links = findWikiLinks(text, (from, to) => from < code.to && to > code.from);
    expect(links.map((link) => link.raw)).toEqual(['b']);
  });
});

describe('extractWikiLinkTitles', () => {
  test.each([
    { name: 'no [[ at all', text: 'Title\nplain [a] text', titles: [] },
    { name: 'duplicates and order kept', text: 'T\n[[b]] [[a]] [[b]] [[ b ]]', titles: ['b', 'a', 'b', ' b '] },
    { name: 'inline code skipped', text: 'T\n`[[Plan]]` and [[Real]]', titles: ['Real'] },
    { name: 'double-backtick code skipped', text: 'T\n`` x [[Plan]] `` [[Real]]', titles: ['Real'] },
    { name: 'fenced block skipped', text: 'T\n```\n[[Plan]]\n```\n[[Real]]', titles: ['Real'] },
    { name: 'tilde fence skipped', text: 'T\n~~~md\n[[Plan]]\n~~~\n[[Real]]', titles: ['Real'] },
    { name: 'unterminated fence runs to the end', text: 'T\n```\n[[Plan]]\n[[More]]', titles: [] },
    { name: 'indented code skipped', text: 'T\n\n    [[Plan]]\n\n[[Real]]', titles: ['Real'] },
    { name: 'link overlapping inline code skipped', text: 'T\n[[a `b]]` c', titles: [] },
    { name: 'a backslash does not escape a link', text: 'T\n\\[[Plan]]', titles: ['Plan'] },
    { name: 'unclosed backtick is no code', text: 'T\n`[[Plan]]', titles: ['Plan'] },
    { name: 'escaped backtick is no code', text: 'T\n\\`[[Plan]]`', titles: ['Plan'] },
    { name: 'title line links count here', text: '[[Head]]\nbody [[x]]', titles: ['Head', 'x'] },
    { name: 'inside quote and list', text: 'T\n> [[q]]\n- [[l]]\n- [ ] [[t]]', titles: ['q', 'l', 't'] },
    { name: 'single ] inside', text: 'T\n[[a]b]]', titles: ['a]b'] },
    {
      name: 'links between many code spans',
      text: 'T\n`a` [[x]] `b` [[y]] ``c`` [[z]] `[[no]]` [[w]]\n```\n[[no]]\n```\n`[[no]]`',
      titles: ['x', 'y', 'z', 'w'],
    },
    { name: 'emphasis around a link', text: 'T\n**[[bold]]** ==[[mark]]==', titles: ['bold', 'mark'] },
  ])('$name', ({ text, titles }) => {
    expect(extractWikiLinkTitles(text)).toEqual(titles);
  });

  test('a title with a single ] keeps it raw and drops it canonically', () => {
    const [raw] = extractWikiLinkTitles('Note\nsee [[Q3] plan]]');
    expect(raw).toBe('Q3] plan');
    expect(canonicalLinkTitle(raw ?? '')).toBe('Q3 plan');
  });
});

describe('newestNoteId', () => {
  test.each([
    { name: 'empty list', notes: [], id: null },
    {
      name: 'greatest updatedAt',
      notes: [
        { id: 'b', updatedAt: 1 },
        { id: 'a', updatedAt: 5 },
        { id: 'c', updatedAt: 3 },
      ],
      id: 'a',
    },
    {
      name: 'equal times go to the greater id',
      notes: [
        { id: 'b', updatedAt: 5 },
        { id: 'c', updatedAt: 5 },
        { id: 'a', updatedAt: 5 },
      ],
      id: 'c',
    },
    {
      name: 'ids compare as text',
      notes: [
        { id: '10', updatedAt: 1 },
        { id: '9', updatedAt: 1 },
      ],
      id: '9',
    },
  ])('$name', ({ notes, id }) => {
    expect(newestNoteId(notes)).toBe(id);
  });
});
