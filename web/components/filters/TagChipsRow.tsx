import { UnstyledButton } from '@mantine/core';
import { useLayoutEffect, useRef, useState, type Ref } from 'react';
import { useTranslation } from 'react-i18next';
import { chipCountState } from '../../domain/filters';
import type { TagMatch } from '../../feature/search-and-filters';
import { ChipButton } from './ChipButton';
import { ChipsRow } from './ChipsRow';
import { TwoWaySwitch } from './TwoWaySwitch';

interface TagChoiceLike {
  readonly id: string;
  readonly name: string;
}

export interface TagChipsRowProps {
  readonly label: string;
  readonly tags: readonly TagChoiceLike[];
  readonly selectedIds: readonly string[];
  readonly onToggle: (id: string) => void;
  /** Null while no counts are known. */
  readonly counts: ReadonlyMap<string, number> | null;
  readonly focusedIndex?: number | null;
  readonly chipRef?: (index: number) => Ref<HTMLButtonElement> | undefined;
  /** The row folds to its first line until the more button opens it. */
  readonly collapsible?: boolean;
  /** Keyboard focus is inside the row: it opens. */
  readonly forceExpanded?: boolean;
  readonly emptyHint?: string | null;
  readonly match?: { readonly value: TagMatch; readonly onChange: (mode: TagMatch) => void } | null;
  readonly testId: string;
}

/** A row of tag chips: the recent tags, all tags, or the tags the hash word finds. */
export function TagChipsRow({
  label,
  tags,
  selectedIds,
  onToggle,
  counts,
  focusedIndex = null,
  chipRef,
  collapsible = false,
  forceExpanded = false,
  emptyHint = null,
  match = null,
  testId,
}: TagChipsRowProps) {
  const { t } = useTranslation();
  const [expandedByUser, setExpandedByUser] = useState(false);
  const [overflows, setOverflows] = useState(false);
  const bodyRef = useRef<HTMLDivElement | null>(null);
  const expanded = !collapsible || expandedByUser || forceExpanded;

  useLayoutEffect(() => {
    const body = bodyRef.current;
    if (!collapsible || body === null) return;
    const measure = () => setOverflows(body.scrollHeight > body.clientHeight + 1);
    measure();
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    observer?.observe(body);
    return () => observer?.disconnect();
  }, [collapsible, tags, expanded]);

  const showMore = collapsible && (expandedByUser || (overflows && !expanded));
  const end = (
    <>
      {showMore && (
        <UnstyledButton
          className="filterMore"
          aria-label={t(expandedByUser ? 'search.chips.tagsCollapse' : 'search.chips.tagsExpand')}
          aria-expanded={expandedByUser}
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => setExpandedByUser((v) => !v)}
        >
          {expandedByUser ? '−' : '…'}
        </UnstyledButton>
      )}
      {match !== null && (
        <TwoWaySwitch
          ariaLabel={label}
          value={match.value}
          onChange={match.onChange}
          options={[
            { value: 'any', label: t('search.chips.tagMatchAny') },
            { value: 'all', label: t('search.chips.tagMatchAll') },
          ]}
        />
      )}
    </>
  );
  return (
    <ChipsRow label={label} end={end} testId={testId}>
      <div ref={bodyRef} className="filterChips" data-collapsed={(collapsible && !expanded) || undefined}>
        {tags.length === 0 && emptyHint !== null && <span className="filterHint">{emptyHint}</span>}
        {tags.map((tag, index) => {
          const selected = selectedIds.includes(tag.id);
          const { count, disabled } = chipCountState(counts, tag.id, selected);
          return (
            <ChipButton
              key={tag.id}
              label={`#${tag.name}`}
              selected={selected}
              disabled={disabled}
              count={count}
              focused={focusedIndex === index}
              chipRef={chipRef?.(index)}
              onClick={() => onToggle(tag.id)}
              data={{ 'data-tag-chip': tag.name }}
            />
          );
        })}
      </div>
    </ChipsRow>
  );
}
