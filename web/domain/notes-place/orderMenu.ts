// The order menu of a list place as data: its options and which are enabled, the current order's
// label, the button's accessible name and the footnote lines. Texts are given as keys of the text
// resource; a parameter named in `nested` is itself a key to look up first.

import {
  explicitOrder,
  groupingAvailable,
  type GroupBy,
  type OrderChips,
  type PlaceKind,
  type SortBy,
  type SortDirection,
} from './ordering';

type OrderEntity = 'note' | 'task' | 'drawing';

export interface OrderSubject {
  readonly entity: OrderEntity;
  readonly trash: boolean;
  /** The list of what is open (tab order; no grouping). */
  readonly opened: boolean;
}

export interface Text {
  readonly key: string;
  readonly params?: Readonly<Record<string, string | number>>;
  readonly nested?: Readonly<Record<string, string>>;
}

export type OrderChoice = 'auto' | Exclude<SortBy, 'auto'>;
type CurrentLabel = 'newest' | 'relevance' | 'tabs' | 'recentlyDeleted';

export interface MenuOption<V extends string> {
  readonly value: V;
  readonly label: Text;
  readonly checked: boolean;
  readonly disabled: boolean;
}

export interface OrderMenuModel {
  readonly selected: OrderChoice;
  readonly orderOptions: readonly MenuOption<OrderChoice>[];
  readonly directionOptions: readonly MenuOption<SortDirection>[];
  /** Null where grouping is not offered (lists of what is open). */
  readonly groupOptions: readonly MenuOption<GroupBy>[] | null;
  /** What the automatic or match order does now. */
  readonly current: CurrentLabel;
  /** The label inside the button's accessible name "Order: {{label}}". */
  readonly ariaLabel: Text;
  /** Tinted while the order is not automatic. */
  readonly tinted: boolean;
  readonly footnotes: readonly Text[];
}

export interface OrderMenuInput {
  readonly subject: OrderSubject;
  readonly chips: OrderChips;
  /** The query text is there and the full-text index can use it. */
  readonly matchMode: boolean;
  readonly hasPinnedSection: boolean;
}

const FIELD_KEYS: Record<'updated_at' | 'created_at' | 'title', string> = {
  updated_at: 'search.sortBy.updatedAt',
  created_at: 'search.sortBy.createdAt',
  title: 'search.sortBy.title',
};

const GROUPS: readonly [GroupBy, string][] = [
  ['none', 'search.orderButton.groupNone'],
  ['day', 'search.orderButton.groupDay'],
  ['week', 'search.orderButton.groupWeek'],
  ['month', 'search.orderButton.groupMonth'],
];

const PLACE_KIND: Record<OrderEntity, PlaceKind> = { note: 'notes', task: 'tasks', drawing: 'drawings' };
const HINT_ROOT: Record<OrderEntity, string> = { note: 'search', task: 'tasks', drawing: 'drawings' };

function fieldKey(entity: OrderEntity, field: 'updated_at' | 'created_at' | 'title'): string {
  return field === 'title' && entity === 'task' ? 'search.sortBy.alphabetical' : FIELD_KEYS[field];
}

function selectedOrder(chips: OrderChips): OrderChoice {
  return chips.sortBy === null || chips.sortBy === 'auto' ? 'auto' : chips.sortBy;
}

/** The label of what the order does now (Part of the button's name and of the footnotes). */
function currentOrderLabel(subject: OrderSubject, selected: OrderChoice, matchMode: boolean): CurrentLabel {
  if (selected === 'relevance' && matchMode) return 'relevance';
  if (subject.opened) return 'tabs';
  if (matchMode) return 'relevance';
  return subject.trash ? 'recentlyDeleted' : 'newest';
}

export function orderMenuModel({ subject, chips, matchMode, hasPinnedSection }: OrderMenuInput): OrderMenuModel {
  const selected = selectedOrder(chips);
  const hasQuery = chips.queryText.trim() !== '';
  const matchDisabled = !hasQuery && selected !== 'relevance';
  const fields: ('updated_at' | 'created_at' | 'title')[] = ['updated_at', 'created_at', 'title'];
  const orderOptions: MenuOption<OrderChoice>[] = [
    { value: 'auto', label: { key: 'search.orderButton.auto' }, checked: selected === 'auto', disabled: false },
    ...(subject.entity === 'note'
      ? [
          {
            value: 'relevance' as const,
            label: { key: 'search.orderButton.relevance' },
            checked: selected === 'relevance',
            disabled: matchDisabled,
          },
        ]
      : []),
    ...fields.map((field) => ({
      value: field,
      label: { key: fieldKey(subject.entity, field) },
      checked: selected === field,
      disabled: false,
    })),
  ];

  const explicit = explicitOrder(chips);
  const fieldOrder = explicit !== null && explicit.sortBy !== 'relevance' ? explicit : null;
  const direction = fieldOrder?.sortDirection ?? chips.sortDirection ?? 'desc';
  const directionOptions: MenuOption<SortDirection>[] = (['desc', 'asc'] as const).map((value) => ({
    value,
    label: { key: `search.sortDirection.${value}` },
    checked: direction === value,
    disabled: fieldOrder === null,
  }));

  const canGroup = groupingAvailable(chips, PLACE_KIND[subject.entity], subject.trash);
  const groupOptions = subject.opened
    ? null
    : GROUPS.map(([value, key]) => ({ value, label: { key }, checked: chips.groupBy === value, disabled: !canGroup }));

  const current = currentOrderLabel(subject, selected, matchMode);
  const nowKey = `search.orderButton.now.${current}`;
  let ariaInner: Text;
  if (selected === 'auto') ariaInner = { key: 'search.orderButton.autoNow', nested: { now: nowKey } };
  else if (selected === 'relevance')
    ariaInner =
      current === 'relevance'
        ? { key: 'search.orderButton.relevance' }
        : { key: 'search.orderButton.relevanceSleepingNow', nested: { now: nowKey } };
  else
    ariaInner = {
      key: 'search.orderButton.fieldLabel',
      nested: { field: fieldKey(subject.entity, selected), direction: `search.orderButton.directionInline.${direction}` },
    };

  const footnotes: Text[] = [];
  if (selected === 'auto') {
    if (!(subject.opened && current !== 'relevance')) {
      if (subject.entity !== 'note') {
        footnotes.push({ key: `${HINT_ROOT[subject.entity]}.orderButton.${subject.trash ? 'autoHintTrash' : 'autoHint'}` });
      } else if (current === 'relevance' && hasQuery) {
        footnotes.push({ key: 'search.orderButton.autoHintSearch' });
      } else {
        footnotes.push({ key: subject.trash ? 'search.orderButton.autoHintFullTrash' : 'search.orderButton.autoHintFull' });
      }
    }
  } else if (selected === 'relevance') {
    if (current !== 'relevance') footnotes.push({ key: 'search.orderButton.relevanceSleepingHint', nested: { now: nowKey } });
  } else if (subject.entity === 'note' && matchDisabled) {
    footnotes.push({ key: 'search.orderButton.relevanceWhenSearching' });
  }
  if (groupOptions !== null && !canGroup) footnotes.push({ key: 'search.orderButton.groupByNeedsDate' });
  if (hasPinnedSection && selected !== 'auto') footnotes.push({ key: `${HINT_ROOT[subject.entity]}.orderButton.pinnedHint` });

  return { selected, orderOptions, directionOptions, groupOptions, current, ariaLabel: ariaInner, tinted: selected !== 'auto', footnotes };
}

/** The sort pair after choosing an order: automatic keeps the direction; title starts ascending. */
export function chooseOrder(chips: OrderChips, choice: OrderChoice): { sortBy: SortBy | null; sortDirection: SortDirection | null } {
  if (choice === 'auto') return { sortBy: null, sortDirection: chips.sortDirection };
  if (choice === 'title') return { sortBy: 'title', sortDirection: 'asc' };
  return { sortBy: choice, sortDirection: chips.sortDirection ?? 'desc' };
}
