import { useDroppable } from '@dnd-kit/core';
import { horizontalListSortingStrategy, SortableContext, type SortingStrategy } from '@dnd-kit/sortable';
import { useCallback, useContext, useEffect, useLayoutEffect, useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { sameTab, tabKey, type TabRef } from '../../domain/workspace';
import { useNotesStore, useNotesStoreApi } from '../../stores/notes-store';
import { IconButton } from '../kit/IconButton';
import { GLYPHS } from '../kit/icons';
import { TabPill } from './TabPill';
import { stripDropId, type TabDragData } from './tabDragData';
import { TabMenuContext } from './TabMenuContext';
import { arrowStep, offsetAfterClose, type ClosedPill } from './tabStripScroll';
import { useRevealPill } from './useRevealPill';
import { useStripOverflow } from './useStripOverflow';
import './tabs.css';

/**
 * Pills make room for a pill dragged within their own strip only: a pill coming from another strip
 * lands by the target under the pointer, which must not slide away from it.
 */
const sameStripStrategy: SortingStrategy = (args) => (args.activeIndex < 0 ? null : horizontalListSortingStrategy(args));

export interface TabBarProps {
  readonly groupId: string;
  readonly isWide: boolean;
}

/** The tab strip of one group: its pills in tab order, scroll arrows when they overflow. */
export function TabBar({ groupId, isWide }: TabBarProps) {
  const { t } = useTranslation();
  const store = useNotesStoreApi();
  const group = useNotesStore(useCallback((s) => s.workspace.groups.find((g) => g.id === groupId) ?? null, [groupId]));
  const openMenu = useContext(TabMenuContext);
  const tabs = useMemo<readonly TabRef[]>(() => group?.tabs ?? [], [group]);
  const keys = useMemo(() => tabs.map(tabKey), [tabs]);
  const activeKey = group?.activeTabId ? tabKey(group.activeTabId) : null;

  // The pills' titles come from the store's title list while any strip shows.
  useEffect(() => {
    store.acquireNoteTitles();
    return () => store.releaseNoteTitles();
  }, [store]);

  const stripRef = useRef<HTMLDivElement | null>(null);
  const pills = useRef(new Map<string, HTMLElement>());
  const registerRef = useCallback((key: string, element: HTMLElement | null) => {
    if (element === null) pills.current.delete(key);
    else pills.current.set(key, element);
  }, []);
  const { overflow, measure } = useStripOverflow(stripRef, keys.join('\n'));
  useRevealPill(stripRef, pills, keys, activeKey, overflow.overflowing);

  // A pill closed from the strip: keep the pills next to the pointer where they were.
  const closed = useRef<(ClosedPill & { key: string }) | null>(null);
  const onBeforeClose = useCallback((key: string) => {
    const strip = stripRef.current;
    const pill = pills.current.get(key);
    if (strip === null || pill === undefined) return;
    closed.current = { key, left: pill.offsetLeft, width: pill.offsetWidth, scrollLeft: strip.scrollLeft };
  }, []);
  useLayoutEffect(() => {
    const pending = closed.current;
    const strip = stripRef.current;
    if (pending === null || strip === null) return;
    closed.current = null;
    // A close that was refused (or has not landed yet) leaves the strip alone.
    if (keys.includes(pending.key)) return;
    const offset = offsetAfterClose(pending, strip);
    if (offset !== null) strip.scrollLeft = offset;
  }, [keys]);

  const scrollBy = (direction: -1 | 1) => {
    const strip = stripRef.current;
    if (strip === null) return;
    const first = strip.querySelector<HTMLElement>('.tabPill');
    strip.scrollBy({ left: direction * arrowStep(strip.clientWidth, first?.offsetWidth ?? 0), behavior: 'smooth' });
  };

  const dropData: TabDragData = { kind: 'strip', groupId };
  const { setNodeRef: setDropRef, isOver } = useDroppable({ id: stripDropId(groupId), data: dropData, disabled: tabs.length > 0 });
  const setStripRef = useCallback(
    (element: HTMLDivElement | null) => {
      stripRef.current = element;
      setDropRef(element);
    },
    [setDropRef],
  );

  const onContextMenu = useCallback((tab: TabRef, x: number, y: number) => openMenu({ groupId, tab, x, y }), [openMenu, groupId]);
  const frameClass = [
    'tabStrip',
    overflow.hiddenLeft ? 'tabStripUndershootLeft' : '',
    overflow.hiddenRight ? 'tabStripUndershootRight' : '',
    isOver ? 'tabStripDropOver' : '',
  ]
    .filter(Boolean)
    .join(' ');

  return (
    <div className={frameClass} data-wide={isWide || undefined}>
      {overflow.overflowing && (
        <IconButton
          className="tabStripArrow"
          label={t('actions.scrollTabsLeft')}
          glyph={GLYPHS.chevronLeft}
          disabled={!overflow.hiddenLeft}
          tabIndex={-1}
          onClick={() => scrollBy(-1)}
        />
      )}
      <div ref={setStripRef} className="tabBar" role="tablist" aria-label={t('actions.tabStrip')} onScroll={measure}>
        <SortableContext items={keys} strategy={sameStripStrategy}>
          {tabs.map((tab, i) => {
            const key = keys[i]!;
            return (
              <TabPill
                key={key}
                groupId={groupId}
                tab={tab}
                tabKeyValue={key}
                active={key === activeKey}
                isPreview={sameTab(group?.previewTabId, tab)}
                onContextMenu={onContextMenu}
                registerRef={registerRef}
                onBeforeClose={onBeforeClose}
              />
            );
          })}
        </SortableContext>
      </div>
      {overflow.overflowing && (
        <IconButton
          className="tabStripArrow"
          label={t('actions.scrollTabsRight')}
          glyph={GLYPHS.chevronRight}
          disabled={!overflow.hiddenRight}
          tabIndex={-1}
          onClick={() => scrollBy(1)}
        />
      )}
    </div>
  );
}
