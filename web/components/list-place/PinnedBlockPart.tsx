import { Fragment, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { usePinnedDrag } from './pinnedDrag';
import { dropSide } from './pinnedDrop';

/** How the block shows one of its items. */
export interface PinnedItem {
  readonly id: string;
  /** The item is sortable (the block is). */
  readonly sortable: boolean;
  /** Where the dragged item would land beside this one. */
  readonly dropIndicator: 'before' | 'after' | null;
  /** The last row of the whole list. */
  readonly isLast: boolean;
}

export interface PinnedBlockPartProps {
  /** The items this part shows. */
  readonly ids: readonly string[];
  /** Every item of the block, in its order. */
  readonly order: readonly string[];
  /** The part's class and its data marker. */
  readonly className: string;
  readonly marker: Readonly<Record<`data-${string}`, string>>;
  /** "Pinned" above the first part, and "Others" below the last when others follow. */
  readonly labels: boolean;
  readonly first: boolean;
  readonly last: boolean;
  readonly hasOthers: boolean;
  readonly sortable: boolean;
  /** The part's last item is the last row of the whole list. */
  readonly endsList: boolean;
  readonly renderItem: (item: PinnedItem) => ReactNode;
  /** What holds the items (the grid's row); they stand in the part itself when absent. */
  readonly frame?: (items: ReactNode) => ReactNode;
}

/** Some or all of the pinned items in their own order, with the section labels at the block's ends. */
export function PinnedBlockPart({
  ids,
  order,
  className,
  marker,
  labels,
  first,
  last,
  hasOthers,
  sortable,
  endsList,
  renderItem,
  frame = (items) => items,
}: PinnedBlockPartProps) {
  const { t } = useTranslation();
  const { activeId, overId } = usePinnedDrag();
  const items = frame(
    ids.map((id, index) => (
      <Fragment key={id}>
        {renderItem({
          id,
          sortable,
          dropIndicator: activeId !== null && overId === id ? dropSide(order, activeId, id) : null,
          isLast: endsList && index === ids.length - 1,
        })}
      </Fragment>
    )),
  );
  return (
    <div className={className} {...marker}>
      {labels && first && <div className="sectionLabel">{t('notesGrid.pinnedSection')}</div>}
      {items}
      {labels && last && hasOthers && (
        <>
          <div className="sectionDivider" role="separator" />
          <div className="sectionLabel">{t('notesGrid.otherSection')}</div>
        </>
      )}
    </div>
  );
}
