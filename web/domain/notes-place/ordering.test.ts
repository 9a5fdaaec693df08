import { describe, expect, it } from 'vitest';
import {
  effectiveGroupBy,
  effectiveSortDirection,
  explicitOrder,
  groupDirection,
  groupingDateField,
  orderOverride,
  type OrderChips,
} from './ordering';

const chips = (patch: Partial<OrderChips>): OrderChips => ({
  queryText: '',
  sortBy: null,
  sortDirection: null,
  groupBy: 'month',
  ...patch,
});

describe('grouping availability', () => {
  it.each([
    ['automatic order groups by creation', chips({}), 'notes', false, 'createdAt', 'month'],
    ['automatic order in the trash groups by deletion', chips({}), 'notes', true, 'deletedAt', 'month'],
    ['an explicit updated order', chips({ sortBy: 'updated_at', sortDirection: 'asc' }), 'notes', true, 'updatedAt', 'month'],
    ['an explicit created order', chips({ sortBy: 'created_at', sortDirection: 'desc' }), 'notes', false, 'createdAt', 'month'],
    ['a title order cannot group', chips({ sortBy: 'title', sortDirection: 'asc' }), 'notes', false, null, 'none'],
    ['a notes search in automatic order cannot group', chips({ queryText: 'plan' }), 'notes', false, null, 'none'],
    [
      'a notes search in relevance order cannot group',
      chips({ queryText: 'plan', sortBy: 'relevance', sortDirection: 'desc' }),
      'notes',
      false,
      null,
      'none',
    ],
    [
      'a notes search by date still groups',
      chips({ queryText: 'plan', sortBy: 'updated_at', sortDirection: 'desc' }),
      'notes',
      false,
      'updatedAt',
      'month',
    ],
    ['a tasks search keeps its date', chips({ queryText: 'plan' }), 'tasks', false, 'createdAt', 'month'],
    ['a field without direction is automatic', chips({ sortBy: 'title', sortDirection: null }), 'drawings', false, 'createdAt', 'month'],
  ] as const)('%s', (_name, c, kind, trash, field, groupBy) => {
    expect(groupingDateField(c, kind, trash)).toBe(field);
    expect(effectiveGroupBy(c, kind, trash)).toBe(groupBy);
  });
});

describe('explicit order and directions', () => {
  it.each([
    [chips({}), null, null, 'desc', 'desc'],
    [chips({ sortBy: 'auto', sortDirection: 'asc' }), null, null, 'desc', 'desc'],
    [chips({ sortBy: 'relevance', sortDirection: 'asc' }), 'relevance', null, 'desc', 'desc'],
    [chips({ sortBy: 'created_at', sortDirection: 'asc' }), 'created_at', 'created_at', 'asc', 'asc'],
  ] as const)('%j', (c, explicit, override, direction, periods) => {
    expect(explicitOrder(c)?.sortBy ?? null).toBe(explicit);
    expect(orderOverride(c)?.sortBy ?? null).toBe(override);
    expect(effectiveSortDirection(c)).toBe(direction);
    expect(groupDirection(c)).toBe(periods);
  });
});
