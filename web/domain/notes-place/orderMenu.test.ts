import { describe, expect, it } from 'vitest';
import { chooseOrder, orderMenuModel, type OrderMenuInput, type OrderSubject } from './orderMenu';
import type { OrderChips } from './ordering';

const notes: OrderSubject = { entity: 'note', trash: false, opened: false };
const trash: OrderSubject = { entity: 'note', trash: true, opened: false };
const opened: OrderSubject = { entity: 'note', trash: false, opened: true };
const tasks: OrderSubject = { entity: 'task', trash: false, opened: false };
const chips = (patch: Partial<OrderChips> = {}): OrderChips => ({
  queryText: '',
  sortBy: null,
  sortDirection: null,
  groupBy: 'none',
  ...patch,
});
const model = (subject: OrderSubject, c: OrderChips, matchMode = false, hasPinnedSection = false) =>
  orderMenuModel({ subject, chips: c, matchMode, hasPinnedSection } satisfies OrderMenuInput);
const keys = (m: ReturnType<typeof model>) => m.footnotes.map((f) => f.key.replace('search.orderButton.', ''));

describe('order menu', () => {
  it.each([
    ['automatic notes', notes, chips(), false, 'newest', ['autoHintFull']],
    ['automatic trash', trash, chips(), false, 'recentlyDeleted', ['autoHintFullTrash']],
    ['automatic while searching', notes, chips({ queryText: 'plan' }), true, 'relevance', ['autoHintSearch', 'groupByNeedsDate']],
    ['automatic open notes', opened, chips(), false, 'tabs', []],
    ['automatic open notes while searching', opened, chips({ queryText: 'plan' }), true, 'tabs', []],
    [
      'match in the open notes while searching',
      opened,
      chips({ queryText: 'plan', sortBy: 'relevance', sortDirection: 'desc' }),
      true,
      'relevance',
      [],
    ],
    [
      'match with a usable query',
      notes,
      chips({ queryText: 'plan', sortBy: 'relevance', sortDirection: 'desc' }),
      true,
      'relevance',
      ['groupByNeedsDate'],
    ],
    ['match without a query', notes, chips({ sortBy: 'relevance', sortDirection: 'desc' }), false, 'newest', ['relevanceSleepingHint']],
    [
      'a field order without a query',
      notes,
      chips({ sortBy: 'updated_at', sortDirection: 'desc' }),
      false,
      'newest',
      ['relevanceWhenSearching'],
    ],
    [
      'title order',
      notes,
      chips({ sortBy: 'title', sortDirection: 'asc', groupBy: 'month' }),
      false,
      'newest',
      ['relevanceWhenSearching', 'groupByNeedsDate'],
    ],
    ['automatic tasks', tasks, chips(), false, 'newest', ['tasks.orderButton.autoHint']],
  ] as const)('%s', (_name, subject, c, matchMode, current, footnotes) => {
    const m = model(subject, c, matchMode);
    expect(m.current).toBe(current);
    expect(keys(m)).toEqual(footnotes);
  });

  it('offers "Match" only for notes, disabled while there is no query unless chosen', () => {
    const match = (m: ReturnType<typeof model>) => m.orderOptions.find((o) => o.value === 'relevance');
    expect(match(model(notes, chips()))?.disabled).toBe(true);
    expect(match(model(notes, chips({ queryText: 'x' })))?.disabled).toBe(false);
    expect(match(model(notes, chips({ sortBy: 'relevance', sortDirection: 'desc' })))?.disabled).toBe(false);
    expect(match(model(tasks, chips()))).toBeUndefined();
    expect(model(tasks, chips()).orderOptions.find((o) => o.value === 'title')?.label.key).toBe('search.sortBy.alphabetical');
  });

  it('enables the direction only for a field order and grouping only with a date', () => {
    const auto = model(notes, chips());
    expect(auto.directionOptions.every((o) => o.disabled)).toBe(true);
    expect(auto.groupOptions?.every((o) => !o.disabled)).toBe(true);
    const title = model(notes, chips({ sortBy: 'title', sortDirection: 'asc', groupBy: 'month' }));
    expect(title.directionOptions.find((o) => o.checked)?.value).toBe('asc');
    expect(title.directionOptions.every((o) => !o.disabled)).toBe(true);
    expect(title.groupOptions?.every((o) => o.disabled)).toBe(true);
    expect(model(opened, chips()).groupOptions).toBeNull();
  });

  it('names the button after the current order and tints it while not automatic', () => {
    expect(model(notes, chips()).ariaLabel).toEqual({
      key: 'search.orderButton.autoNow',
      nested: { now: 'search.orderButton.now.newest' },
    });
    expect(model(notes, chips({ queryText: 'x', sortBy: 'relevance', sortDirection: 'desc' }), true).ariaLabel.key).toBe(
      'search.orderButton.relevance',
    );
    const field = model(notes, chips({ sortBy: 'created_at', sortDirection: 'asc' }));
    expect(field.ariaLabel.nested).toEqual({ field: 'search.sortBy.createdAt', direction: 'search.orderButton.directionInline.asc' });
    expect(field.tinted).toBe(true);
    expect(model(notes, chips()).tinted).toBe(false);
  });

  it('adds the pinned hint for a place with pinned notes in a chosen order', () => {
    expect(keys(model(notes, chips({ sortBy: 'created_at', sortDirection: 'desc' }), false, true))).toContain('pinnedHint');
    expect(keys(model(notes, chips(), false, true))).not.toContain('pinnedHint');
  });

  it.each([
    [chips({ sortBy: 'updated_at', sortDirection: 'asc' }), 'auto', { sortBy: null, sortDirection: 'asc' }],
    [chips({ sortBy: 'updated_at', sortDirection: 'asc' }), 'title', { sortBy: 'title', sortDirection: 'asc' }],
    [chips({ sortBy: 'title', sortDirection: 'asc' }), 'created_at', { sortBy: 'created_at', sortDirection: 'asc' }],
    [chips(), 'created_at', { sortBy: 'created_at', sortDirection: 'desc' }],
  ] as const)('choosing from %j: %s', (c, choice, pair) => {
    expect(chooseOrder(c, choice)).toEqual(pair);
  });
});
