import { Menu, UnstyledButton } from '@mantine/core';
import { useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { TFunction } from 'i18next';
import { chooseOrder, orderMenuModel, type MenuOption, type OrderSubject, type Text } from '../../domain/notes-place';
import { textCondition } from '../../domain/search';
import { Icon } from '../../platform/theme';
import { useFilterChipsStore, type FilterChipsStore } from '../../stores/filter-chips';
import { GLYPHS } from '../kit/icons';

export interface OrderMenuProps {
  readonly chipsStore: FilterChipsStore;
  readonly subject: OrderSubject;
  readonly hasPinnedSection: boolean;
}

function textOf(t: TFunction, text: Text): string {
  const nested: Record<string, string> = {};
  for (const [name, key] of Object.entries(text.nested ?? {})) nested[name] = t(key);
  return t(text.key, { ...text.params, ...nested });
}

/** Arrow keys move within one group of options. */
function moveInGroup(event: KeyboardEvent<HTMLElement>): void {
  if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
  const group = event.currentTarget.getAttribute('data-order-option');
  const root = event.currentTarget.closest('[data-order-menu]');
  const items = Array.from(root?.querySelectorAll<HTMLElement>(`[data-order-option="${group}"]:not(:disabled)`) ?? []);
  const index = items.indexOf(event.currentTarget);
  const next = items[(index + (event.key === 'ArrowDown' ? 1 : items.length - 1)) % items.length];
  event.preventDefault();
  event.stopPropagation();
  next?.focus();
}

function Options<V extends string>({
  options,
  onPick,
  group,
}: {
  options: readonly MenuOption<V>[];
  onPick: (v: V) => void;
  group: string;
}) {
  const { t } = useTranslation();
  return (
    <div role="group">
      {options.map((option) => (
        <UnstyledButton
          key={option.value}
          className="orderMenuItem"
          role="menuitemradio"
          aria-checked={option.checked}
          disabled={option.disabled}
          data-order-option={group}
          data-checked={option.checked || undefined}
          onKeyDown={moveInGroup}
          onClick={() => onPick(option.value)}
        >
          <span className="orderMenuCheck" style={{ visibility: option.checked ? 'visible' : 'hidden' }}>
            <Icon codePoint={GLYPHS.check} size="sm" />
          </span>
          {textOf(t, option.label)}
        </UnstyledButton>
      ))}
    </div>
  );
}

/** The order button of a list place and its menu: order, direction, grouping and the hints. */
export function OrderMenu({ chipsStore, subject, hasPinnedSection }: OrderMenuProps) {
  const { t } = useTranslation();
  const chips = useFilterChipsStore((s) => s);
  const [opened, setOpened] = useState(false);
  const dropdownRef = useRef<HTMLDivElement | null>(null);
  const matchMode =
    textCondition({ view: 'notes', queryText: chips.queryText, exactMatch: chips.exactMatch, titleOnly: chips.titleOnly }).mode === 'match';
  const model = orderMenuModel({ subject, chips, matchMode, hasPinnedSection });
  const label = t('search.orderButton.aria', { label: textOf(t, model.ariaLabel) });

  const pick = (change: () => void) => {
    change();
    setOpened(false);
  };

  const onButtonKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (!opened || (event.key !== 'ArrowDown' && event.key !== 'ArrowUp')) return;
    const first = dropdownRef.current?.querySelectorAll<HTMLElement>('[data-order-option="order"]:not(:disabled)');
    const target = Array.from(first ?? []).find((el) => el.hasAttribute('data-checked')) ?? first?.[0];
    if (target !== undefined) {
      event.preventDefault();
      target.focus();
    }
  };

  return (
    <Menu opened={opened} onChange={setOpened} width={300} position="bottom-end">
      <Menu.Target>
        <UnstyledButton
          className="orderMenuButton"
          aria-label={label}
          data-tinted={model.tinted || undefined}
          data-order-menu-button=""
          onKeyDown={onButtonKeyDown}
        >
          <Icon codePoint={GLYPHS.sort} size="md" />
        </UnstyledButton>
      </Menu.Target>
      <Menu.Dropdown ref={dropdownRef} data-order-menu="">
        <Menu.Label>{t('search.orderButton.order')}</Menu.Label>
        <Options
          options={model.orderOptions}
          group="order"
          onPick={(choice) => pick(() => chipsStore.setSortPair(chooseOrder(chips, choice)))}
        />
        <Menu.Divider />
        <Menu.Label>{t('search.orderButton.direction')}</Menu.Label>
        <Options
          options={model.directionOptions}
          group="direction"
          onPick={(direction) => pick(() => chipsStore.setSortDirection(direction))}
        />
        {model.groupOptions !== null && (
          <>
            <Menu.Divider />
            <Menu.Label>{t('search.groupBy.label')}</Menu.Label>
            <Options options={model.groupOptions} group="group" onPick={(groupBy) => pick(() => chipsStore.setGroupBy(groupBy))} />
          </>
        )}
        {model.footnotes.length > 0 && (
          <div className="orderMenuFootnotes" data-order-footnotes="">
            {model.footnotes.map((note) => (
              <p key={note.key}>{textOf(t, note)}</p>
            ))}
          </div>
        )}
      </Menu.Dropdown>
    </Menu>
  );
}
