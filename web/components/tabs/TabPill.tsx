import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { useCallback, type KeyboardEvent, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { TabRef } from '../../domain/workspace';
import { isAndroid } from '../../platform/runtime';
import { Icon, tooltipProps } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';
import type { TabDragData } from './tabDragData';
import type { TabFace } from './tabFace';
import { useDrawingTabFace } from './useDrawingTabFace';
import { useNoteTabFace } from './useNoteTabFace';
import { useTabActions } from './useTabActions';

export interface TabPillProps {
  readonly groupId: string;
  readonly tab: TabRef;
  readonly tabKeyValue: string;
  readonly active: boolean;
  readonly isPreview: boolean;
  readonly onContextMenu: (tab: TabRef, x: number, y: number) => void;
  readonly registerRef: (key: string, element: HTMLElement | null) => void;
  readonly onBeforeClose: (key: string) => void;
}

/** What each kind of tab shows. A pill's key holds its kind, so one pill always asks the same hook. */
const TAB_FACES: Readonly<Record<TabRef['kind'], (id: string) => TabFace>> = {
  note: useNoteTabFace,
  drawing: useDrawingTabFace,
};

/** The sortable pill of a note's or a drawing's tab: activation, pinning a preview, closing and the menu. */
export function TabPill({ groupId, tab, tabKeyValue, active, isPreview, onContextMenu, registerRef, onBeforeClose }: TabPillProps) {
  const { t } = useTranslation();
  const actions = useTabActions();
  const { label, leading, trailing } = TAB_FACES[tab.kind](tab.id);
  const onActivate = () => actions.activate(tab);
  const data: TabDragData = { kind: 'tab', tab, groupId };
  const { attributes, listeners, setNodeRef, transform, transition, isDragging } = useSortable({ id: tabKeyValue, data });

  const setRef = useCallback(
    (element: HTMLDivElement | null) => {
      setNodeRef(element);
      registerRef(tabKeyValue, element);
    },
    [setNodeRef, registerRef, tabKeyValue],
  );
  const close = () => {
    onBeforeClose(tabKeyValue);
    actions.close(tab, groupId);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onActivate();
      return;
    }
    listeners?.['onKeyDown']?.(event);
  };
  const onMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    // Only the main button drags; the middle one closes the tab (and starts no scrolling mode).
    if (event.button === 1) event.preventDefault();
    if (event.button === 0) listeners?.['onMouseDown']?.(event);
  };
  const onAuxClick = (event: MouseEvent<HTMLDivElement>) => {
    if (event.button !== 1) return;
    event.preventDefault();
    close();
  };
  const className = ['tabPill', active ? 'tabPillActive' : '', isPreview ? 'tabPillPreview' : ''].filter(Boolean).join(' ');

  return (
    <div
      ref={setRef}
      {...attributes}
      {...listeners}
      role="tab"
      tabIndex={0}
      aria-selected={active}
      aria-roledescription={undefined}
      {...tooltipProps(label)}
      className={className}
      data-tab-key={tabKeyValue}
      data-dragging={isDragging || undefined}
      style={{ transform: CSS.Translate.toString(transform), transition }}
      onKeyDown={onKeyDown}
      onClick={onActivate}
      onDoubleClick={isPreview ? () => actions.pinPreview(tab, groupId) : undefined}
      onMouseDown={onMouseDown}
      onAuxClick={onAuxClick}
      onContextMenu={(event) => {
        event.preventDefault();
        event.stopPropagation();
        onContextMenu(tab, event.clientX, event.clientY);
      }}
    >
      {leading}
      <span className="tabPillLabel">{label}</span>
      {trailing}
      {!isAndroid() && (
        <button
          {...tooltipProps(t('actions.closeTab'))}
          type="button"
          className="tabPillClose"
          tabIndex={-1}
          aria-label={t('actions.closeTab')}
          onPointerDown={(event) => event.stopPropagation()}
          onMouseDown={(event) => event.stopPropagation()}
          onTouchStart={(event) => event.stopPropagation()}
          onClick={(event) => {
            event.stopPropagation();
            close();
          }}
        >
          <Icon codePoint={GLYPHS.close} size="sm" />
        </button>
      )}
    </div>
  );
}
