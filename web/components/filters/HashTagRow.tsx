import { useTranslation } from 'react-i18next';
import type { TagMatch } from '../../feature/search-and-filters';
import type { TagChoice } from '../../stores/tags-store';
import { TagChipsRow } from './TagChipsRow';

export interface HashTagRowProps {
  readonly tags: readonly TagChoice[];
  readonly selectedIds: readonly string[];
  readonly onChoose: (id: string) => void;
  readonly counts: ReadonlyMap<string, number> | null;
  readonly focusedIndex: number | null;
  readonly tagMatch: TagMatch;
  readonly onTagMatch: (mode: TagMatch) => void;
}

/** The panel's only row while "#…" is typed: the tags whose names hold the word. */
export function HashTagRow({ tags, selectedIds, onChoose, counts, focusedIndex, tagMatch, onTagMatch }: HashTagRowProps) {
  const { t } = useTranslation();
  return (
    <div className="filterChipsPanel" data-hash-tag-row="">
      <TagChipsRow
        testId="hash"
        label={t('search.chips.hashResults')}
        tags={tags}
        selectedIds={selectedIds}
        onToggle={onChoose}
        counts={counts}
        focusedIndex={focusedIndex}
        match={{ value: tagMatch, onChange: onTagMatch }}
      />
    </div>
  );
}
