// The title index against a plain reading of the list, over a long run of lists as the store makes
// them (entries replaced in place, notes appended, notes gone, another list between), so that an
// index patched from the last one always says what a new one would.

import { describe, expect, it } from 'vitest';
import { newestNoteId } from '../markdown';
import { readyTitleIndex, sameLinkResolution, titleIndexOf, type LinkNoteTitle } from './titleIndex';

/** What the index must say of a list, read plainly. */
function expected(titles: readonly LinkNoteTitle[]) {
  const byTitle = new Map<string, LinkNoteTitle[]>();
  for (const note of titles) if (note.title !== null) byTitle.set(note.title, [...(byTitle.get(note.title) ?? []), note]);
  const sorted = <V>(entries: Iterable<[string, V]>) => [...entries].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  return {
    newestByTitle: sorted([...byTitle].map(([title, notes]) => [title, newestNoteId(notes)] as [string, string | null])),
    titleById: sorted(titles.map((note) => [note.id, note.title] as [string, string | null])),
    countByTitle: sorted([...byTitle].map(([title, notes]) => [title, notes.length] as [string, number])),
    linkable: titles
      .filter((note) => note.title !== null && !note.title.includes('[') && !note.title.includes(']'))
      .map((note) => [note.id, note.title, note.title!.toLowerCase()]),
  };
}

/** What links and the completion show of a list: the plain reading, and the dates of titles several notes carry. */
function linkView(titles: readonly LinkNoteTitle[]) {
  const plain = expected(titles);
  const shared = new Set(plain.countByTitle.filter(([, count]) => count > 1).map(([title]) => title));
  return {
    ...plain,
    sharedDates: titles.filter((note) => note.title !== null && shared.has(note.title)).map((note) => [note.id, note.updatedAt]),
  };
}

function shown(titles: readonly LinkNoteTitle[]) {
  const index = titleIndexOf(titles);
  const sorted = <V>(map: ReadonlyMap<string, V>) => [...map].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  return {
    newestByTitle: sorted(index.newestByTitle),
    titleById: sorted(index.titleById),
    countByTitle: sorted(index.countByTitle),
    linkable: index.linkable.map((entry) => [entry.note.id, entry.title, entry.lower]),
  };
}

/** A small deterministic random source. */
function randomSource(seed: number) {
  let state = seed;
  return (below: number) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state % below;
  };
}

// Few titles, so that notes share them; brackets and missing titles among them.
const TITLES = ['Alpha', 'Beta', 'Gamma', 'Ünïcode', '[[Bracketed]]', 'Half]', null, 'Delta', 'alpha'];

describe('the title index', () => {
  it('patched from list to list says what a plain reading of each list says', () => {
    const random = randomSource(7);
    let clock = 1;
    const note = (id: string): LinkNoteTitle => ({
      id,
      title: TITLES[random(TITLES.length)] ?? null,
      createdAt: 1,
      updatedAt: (clock += 1),
    });
    let next = 0;
    let titles: readonly LinkNoteTitle[] = Array.from({ length: 200 }, () => note(`n${(next += 1)}`));
    expect(shown(titles)).toEqual(expected(titles));
    // The list a panel keeps while the links show the same (as its store pick does).
    let held = titles;
    let kept = 0;
    for (let step = 0; step < 300; step += 1) {
      const kind = random(10);
      const copy = [...titles];
      if (kind < 6) {
        // A save: a few entries replaced in place (title kept or changed, time moved on).
        for (let k = random(3) + 1; k > 0; k -= 1) {
          const at = random(copy.length);
          const old = copy[at]!;
          copy[at] = random(2) === 0 ? { ...old, updatedAt: (clock += 1) } : note(old.id);
        }
      } else if (kind < 8) {
        for (let k = random(3) + 1; k > 0; k -= 1) copy.push(note(`n${(next += 1)}`));
      } else if (kind < 9) {
        copy.splice(random(copy.length), 1);
      } else {
        // Another store's list in between.
        const other = Array.from({ length: 5 }, () => note(`other${(next += 1)}`));
        expect(shown(other)).toEqual(expected(other));
      }
      titles = copy;
      expect(shown(titles)).toEqual(expected(titles));
      if (sameLinkResolution(held, titles)) kept += 1;
      else held = titles;
      expect(linkView(held)).toEqual(linkView(titles));
    }
    expect(kept).toBeGreaterThan(0);
  });

  describe('whether links show the same over a newer list', () => {
    const unique = (): LinkNoteTitle[] => [
      { id: 'a', title: 'Alpha', createdAt: 1, updatedAt: 10 },
      { id: 'b', title: 'Beta', createdAt: 2, updatedAt: 20 },
      { id: 'c', title: 'Beta', createdAt: 3, updatedAt: 30 },
      { id: 'd', title: null, createdAt: 4, updatedAt: 40 },
    ];
    const withEntry = (list: LinkNoteTitle[], at: number, entry: LinkNoteTitle) => list.map((note, k) => (k === at ? entry : note));
    const cases: [string, (list: LinkNoteTitle[]) => LinkNoteTitle[], boolean][] = [
      ['a save of a note whose title no other carries', (list) => withEntry(list, 0, { ...list[0]!, updatedAt: 11 }), true],
      ['a save of an untitled note', (list) => withEntry(list, 3, { ...list[3]!, updatedAt: 41 }), true],
      ['a save of a note whose title another carries', (list) => withEntry(list, 1, { ...list[1]!, updatedAt: 99 }), false],
      ['a title changed', (list) => withEntry(list, 0, { ...list[0]!, title: 'Alpha 2', updatedAt: 11 }), false],
      ['an untitled note given a title', (list) => withEntry(list, 3, { ...list[3]!, title: 'Delta', updatedAt: 41 }), false],
      ['a note added', (list) => [...list, { id: 'e', title: 'Gamma', createdAt: 5, updatedAt: 50 }], false],
      ['a note gone', (list) => list.slice(1), false],
    ];
    it.each(cases)('%s', (_, change, same) => {
      const before = unique();
      titleIndexOf(before);
      expect(sameLinkResolution(before, change(before))).toBe(same);
    });

    it('is not told from a list never indexed', () => {
      const before = unique();
      expect(sameLinkResolution(before, withEntry(before, 0, { ...before[0]!, updatedAt: 11 }))).toBe(false);
      expect(sameLinkResolution(before, before)).toBe(true);
    });
  });

  describe('readied in slices', () => {
    /** A clock that moves on a millisecond at every look, so that every step of a build ends a slice. */
    const ticking = () => {
      let at = 0;
      return () => (at += 1);
    };
    const many = (prefix: string, count: number): LinkNoteTitle[] =>
      Array.from({ length: count }, (_, k) => ({
        id: `${prefix}${k}`,
        title: TITLES[k % TITLES.length] ?? null,
        createdAt: 1,
        updatedAt: k,
      }));

    it('pauses between slices and leaves the index a plain reading gives', async () => {
      const titles = many('big', 20_000);
      let pauses = 0;
      await readyTitleIndex(titles, () => Promise.resolve(void (pauses += 1)), ticking());
      expect(pauses).toBeGreaterThan(1);
      expect(shown(titles)).toEqual(expected(titles));
    });

    it('patches a list that differs from the last one in a few entries, without a pause', async () => {
      const titles = many('few', 5_000);
      await readyTitleIndex(titles, () => Promise.resolve(), ticking());
      const saved = titles.map((note, k) => (k === 17 ? { ...note, title: 'Renamed', updatedAt: 99_999 } : note));
      let pauses = 0;
      await readyTitleIndex(saved, () => Promise.resolve(void (pauses += 1)), ticking());
      expect(pauses).toBe(0);
      expect(shown(saved)).toEqual(expected(saved));
    });

    it('stops when the index is asked for meanwhile, and the index asked for stays', async () => {
      const titles = many('asked', 20_000);
      let askedFor: ReturnType<typeof titleIndexOf> | null = null;
      await readyTitleIndex(
        titles,
        () => {
          askedFor ??= titleIndexOf(titles);
          return Promise.resolve();
        },
        ticking(),
      );
      expect(askedFor).not.toBeNull();
      expect(titleIndexOf(titles)).toBe(askedFor);
      expect(shown(titles)).toEqual(expected(titles));
    });
  });

  it('answers the same index for the same list', () => {
    const titles: LinkNoteTitle[] = [{ id: 'a', title: 'A', createdAt: 1, updatedAt: 1 }];
    expect(titleIndexOf(titles)).toBe(titleIndexOf(titles));
  });
});
