import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { computeZoneLayout, trailingSpacerWidth } from '../../domain/workspace';
import { isSidebarSelection, useFilterChipsStore, useFilterChipsStoreApi } from '../../stores/filter-chips';
import { useNotesStore, useNotesStoreApi } from '../../stores/notes-store';
import { usePlatformAdapter } from '../../platform/adapter';
import { reportFailure } from '../../platform/notifications';
import { reportWriteFailure } from '../../domain/database-health';
import { isAndroid, isDesktopRuntime } from '../../platform/runtime';
import {
  OPEN_SETTINGS_EVENT,
  drawingsEnabledSetting,
  maxMountedEditorsSetting,
  sidebarCollapsedSetting,
  sidebarHiddenSetting,
  tabsEnabledSetting,
  tasksEnabledSetting,
  useSetting,
  viewModeSetting,
} from '../../platform/settings';
import type { FacetKind } from '../../domain/selection';
import { WorkspaceListPane } from '../places';
import { TabDragContext } from '../tabs';
import { TasksPage } from '../tasks/TasksPage';
import { DrawingsPlace } from '../drawings-place';
import { panelDescriptors } from '../zone/panelDescriptors';
import { createPanelFindHandles } from '../zone/panelFindHandles';
import { ScrollDots } from '../zone/ScrollDots';
import { useWorkspaceShortcuts } from '../workspace-keys';
import { usePanelEviction } from '../zone/usePanelEviction';
import { activeVisibleIdentity, ZoneGrid } from '../zone/ZoneGrid';
import { NarrowShelf } from './NarrowShelf';
import { shellRules } from './shellRules';
import { Sidebar } from './Sidebar';
import {
  isNavItemActive,
  sidebarNavItems,
  storeViewOf,
  type SidebarNavItem,
  type SidebarPage,
  type WorkspacePage,
} from './sidebarNavItems';
import { SplitterHandle } from './SplitterHandle';
import { zoneWidthBounds } from '../kit/splitterMath';
import { TitleBar } from './TitleBar';
import { holdKeys } from '../kit/heldKeys';
import { useBringPanelIntoView } from './useBringPanelIntoView';
import { useElementSize } from './useElementSize';
import { useNarrowZone } from './useNarrowZone';
import { useStoredZoneWidth } from './useStoredZoneWidth';
import { useWindowSize } from './useWindowSize';
import { useZoneOutset } from './useZoneOutset';
import { useZoneWheel } from './useZoneWheel';
import './shell.css';

/**
 * The main window's page body: the title bar, the sidebar, the list pane with the current place,
 * the splitter and the zone of panels; it decides when the window counts as narrow, when the
 * sidebar shrinks to icons and how the zone is laid out.
 */
export function AppShell() {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  const store = useNotesStoreApi();
  const workspace = useNotesStore((s) => s.workspace);
  const storeView = useNotesStore((s) => s.view);
  const lastOpenSignal = useNotesStore((s) => s.lastOpenSignal);
  const lastTabActivation = useNotesStore((s) => s.lastTabActivation);

  const tabsEnabled = useSetting(tabsEnabledSetting);
  const maxMounted = useSetting(maxMountedEditorsSetting);
  const drawingsEnabled = useSetting(drawingsEnabledSetting);
  const tasksEnabled = useSetting(tasksEnabledSetting);
  const sidebarHidden = useSetting(sidebarHiddenSetting);
  const sidebarCollapsed = useSetting(sidebarCollapsedSetting);
  const viewMode = useSetting(viewModeSetting);

  const [workspacePage, setWorkspacePage] = useState<WorkspacePage>('notes');
  const [sidebarPage, setSidebarPage] = useState<SidebarPage>('nav');
  const [placeNonce, setPlaceNonce] = useState(0);
  // The facet last shown in the opened place or the trash: the next entry starts there.
  const [placeFacet, setPlaceFacet] = useState<FacetKind>('note');
  const [floatingOpen, setFloatingOpen] = useState(false);
  const [dragging, setDragging] = useState(false);
  const zoneWidth = useStoredZoneWidth();

  const areaRef = useRef<HTMLDivElement | null>(null);
  const zonePaneRef = useRef<HTMLDivElement | null>(null);
  const gridRef = useRef<HTMLDivElement | null>(null);
  const area = useElementSize(areaRef);
  const windowSize = useWindowSize();

  const layout = useMemo(
    () =>
      computeZoneLayout({
        workspace,
        width: area.width,
        height: area.height,
        viewMode,
        storedZoneWidth: zoneWidth.storedWidth,
        stripHeight: tabsEnabled ? 48 : 0,
      }),
    [workspace, area.width, area.height, viewMode, zoneWidth.storedWidth, tabsEnabled],
  );
  const groupCount = workspace.groups.length;
  const rules = shellRules({ windowWidth: windowSize.width, sidebarHidden, sidebarCollapsed, layout, groupCount });

  // The floating sidebar is for the icon rail only; it closes once the labels may stay for good.
  useEffect(() => {
    if (rules.canPermanentlyExpand) setFloatingOpen(false);
  }, [rules.canPermanentlyExpand]);

  const activeGroup = workspace.groups.find((g) => g.id === workspace.activeGroupId) ?? null;
  const narrow = useNarrowZone({
    narrowZoneMode: rules.narrowZoneMode,
    zoneVisible: layout.zoneVisible,
    measured: area.width > 0,
    activeGroupShowsTab: activeGroup?.activeTabId != null,
    lastOpenSignal,
  });
  const { showList: showNarrowList, showZone: showNarrowZone } = narrow;
  const listShown = !rules.narrowZoneMode || !narrow.zoneExpanded;
  const zoneShown = layout.zoneVisible && (!rules.narrowZoneMode || narrow.zoneExpanded);

  const lastTrack = layout.panels[layout.panels.length - 1]?.track ?? 0;
  const viewport = layout.orientation === 'row' ? layout.zonePaneWidth : area.height;
  const trailingSpacer = trailingSpacerWidth(viewport, lastTrack, isAndroid() && layout.zoneInScroll);

  const groupIds = useMemo(() => layout.panels.map((panel) => panel.groupId), [layout.panels]);
  const descriptors = useMemo(() => panelDescriptors(workspace, layout.orientation), [workspace, layout.orientation]);
  const flushNote = useCallback((noteId: string) => void store.flushContentUpdate(noteId).catch(() => {}), [store]);
  const evicted = usePanelEviction(descriptors, activeVisibleIdentity(workspace), maxMounted, flushNote);

  // The panels on screen: Ctrl+F asks them to open their find panels, Alt+arrows step their history.
  const findHandles = useMemo(createPanelFindHandles, []);
  const shownPanels = zoneShown ? descriptors.filter((d) => d.visible && !evicted.has(d.identity)).map((d) => d.identity) : [];
  const reportLeaveFailure = (err: unknown) =>
    reportFailure(t, '[tabs] failed to save and close the previous note', 'editor.leavePreviousNoteFailedTitle', err);
  useWorkspaceShortcuts({
    findInActivePanel: () => findHandles.openFindIn(shownPanels, activeVisibleIdentity(workspace)),
    hasHistoryPanel: zoneShown && descriptors.some((d) => d.visible),
    goBack: () => void store.goBack().catch(reportLeaveFailure),
    goForward: () => void store.goForward().catch(reportLeaveFailure),
    splitGroup: () =>
      void store
        .splitGroup()
        .catch((err: unknown) => reportFailure(t, '[tabs] failed to split the panel', 'editor.splitPanelFailedTitle', err)),
  });

  useBringPanelIntoView({
    gridRef,
    layout,
    activeGroupId: workspace.activeGroupId,
    lastOpenSignal,
    lastTabActivation,
    listShown: rules.narrowZoneMode && !narrow.zoneExpanded,
    trailingSpacer,
  });
  useZoneWheel(zonePaneRef, gridRef, layout, workspace.activeGroupId, trailingSpacer);
  useZoneOutset(areaRef, gridRef, layout.zoneInScroll && zoneShown, layout.orientation);

  // A page whose section is switched off gives way to the notes.
  useEffect(() => {
    if (tasksEnabled || workspacePage !== 'tasks') return;
    setWorkspacePage('notes');
    setSidebarPage((page) => (page === 'tasks' ? 'nav' : page));
  }, [tasksEnabled, workspacePage]);
  useEffect(() => {
    if (drawingsEnabled || workspacePage !== 'drawings') return;
    setWorkspacePage('notes');
    setSidebarPage((page) => (page === 'drawings' ? 'nav' : page));
  }, [drawingsEnabled, workspacePage]);

  const setSidebarHidden = useCallback((hidden: boolean) => sidebarHiddenSetting.set(adapter, hidden), [adapter]);

  // The settings page is asked for from elsewhere: the sidebar comes back first.
  useEffect(() => {
    const onOpenSettings = () => {
      if (sidebarHiddenSetting.get(adapter)) setSidebarHidden(false);
      setSidebarPage('settings');
    };
    window.addEventListener(OPEN_SETTINGS_EVENT, onOpenSettings);
    return () => window.removeEventListener(OPEN_SETTINGS_EVENT, onOpenSettings);
  }, [adapter, setSidebarHidden]);

  const navItems = useMemo(() => sidebarNavItems({ tasksEnabled, drawingsEnabled }), [tasksEnabled, drawingsEnabled]);
  const sidebarSelection = useFilterChipsStore(isSidebarSelection);
  const isActive = useCallback(
    (item: SidebarNavItem) => isNavItemActive(item, { sidebarPage, workspacePage, storeView, sidebarSelection }),
    [sidebarPage, workspacePage, storeView, sidebarSelection],
  );
  // A pinned filter, tag or colour was chosen in the sidebar: the notes place shows its list.
  const onShowList = useCallback(() => {
    setWorkspacePage('notes');
    showNarrowList();
  }, [showNarrowList]);
  const chipsStore = useFilterChipsStoreApi();
  const onActivate = useCallback(
    (item: SidebarNavItem) => {
      if (item.kind === 'divider') return;
      // A navigation item starts its place over: no query, no conditions, no attached filter.
      chipsStore.reset();
      if (item.kind === 'page') {
        setWorkspacePage(item.page);
        setSidebarPage(item.page);
        showNarrowList();
        return;
      }
      // A new place entry: the place starts over (its query text included). Coming from the tasks
      // or drawings page, a facet place starts on that kind.
      if (workspacePage === 'tasks') setPlaceFacet('task');
      else if (workspacePage === 'drawings') setPlaceFacet('drawing');
      setPlaceNonce((n) => n + 1);
      setWorkspacePage('notes');
      setSidebarPage('nav');
      showNarrowList();
      store.setView(storeViewOf(item.view)).catch((err: unknown) => console.error('[notes] failed to load the place', err));
    },
    [store, showNarrowList, workspacePage, chipsStore],
  );
  const onToggleCollapse = useCallback(() => {
    setSidebarPage('nav');
    if (rules.sidebarIconOnly && !rules.canPermanentlyExpand) setFloatingOpen((open) => !open);
    else sidebarCollapsedSetting.set(adapter, !sidebarCollapsed);
  }, [rules.sidebarIconOnly, rules.canPermanentlyExpand, adapter, sidebarCollapsed]);

  const onNewNote = useCallback(() => {
    const keys = holdKeys();
    store
      .createNote({ content: '\n', contentType: 'text' })
      .then((note) => store.openNote(note.id))
      .catch((err: unknown) => {
        keys.cancel();
        reportWriteFailure(t, '[notes] failed to create a note in the panel', 'editor.createNoteFailedTitle', err);
      });
  }, [store, t]);

  // The title bar, the sidebar and the list pane get the same props while only the measured size
  // changes (it is measured once the shell is in the document), and are then left as they are.
  const onToggleSidebarHidden = useCallback(() => setSidebarHidden(!sidebarHidden), [setSidebarHidden, sidebarHidden]);
  const shelfActionsShown = rules.narrowZoneMode && narrow.zoneExpanded;
  const narrowShelfActions = useMemo(
    () => (shelfActionsShown ? { onBackToList: showNarrowList, onNewNote } : undefined),
    [shelfActionsShown, showNarrowList, onNewNote],
  );
  const placeEntry = useMemo(() => ({ entity: placeFacet, nonce: placeNonce }), [placeFacet, placeNonce]);

  const bounds = zoneWidthBounds(area.width, groupCount);
  const row = layout.orientation === 'row';
  const showSplitter = layout.zoneVisible && row && area.width > 0;
  const shellClass = [
    'shell',
    sidebarHidden ? 'shellNoSidebar' : rules.sidebarIconOnly ? 'shellNarrow' : '',
    isDesktopRuntime() ? '' : 'shellNoTitleBar',
  ]
    .filter(Boolean)
    .join(' ');

  return (
    <div
      className={isDesktopRuntime() ? 'appRoot appRootWindowed' : 'appRoot'}
      data-testid="app-shell"
      data-dragging={dragging || undefined}
    >
      <TitleBar sidebarHidden={sidebarHidden} onToggleSidebarHidden={onToggleSidebarHidden} narrowShelfActions={narrowShelfActions} />
      <div className={shellClass} data-narrow-window={rules.narrowWindow || undefined}>
        {!sidebarHidden && (
          <Sidebar
            iconOnly={rules.sidebarIconOnly}
            canPermanentlyExpand={rules.canPermanentlyExpand}
            floatingOpen={floatingOpen}
            onFloatingChange={setFloatingOpen}
            onToggleCollapse={onToggleCollapse}
            page={sidebarPage}
            onSetPage={setSidebarPage}
            items={navItems}
            isActive={isActive}
            onActivate={onActivate}
            onShowList={onShowList}
          />
        )}
        <div
          ref={areaRef}
          className="workspaceArea"
          data-zone-workspace=""
          data-layout={layout.orientation}
          data-zone-visible={layout.zoneVisible || undefined}
        >
          <div className="splitterRoot" data-narrow-zone={rules.narrowZoneMode || undefined}>
            <div
              className="listPane"
              data-testid="list-pane"
              hidden={!listShown}
              style={layout.zoneVisible && row && area.width > 0 ? { flex: `0 1 ${layout.listWidth}px` } : undefined}
            >
              {workspacePage === 'tasks' ? (
                <TasksPage />
              ) : workspacePage === 'drawings' ? (
                <DrawingsPlace />
              ) : (
                <WorkspaceListPane placeEntry={placeEntry} onPlaceFacetChange={setPlaceFacet} />
              )}
              {rules.narrowZoneMode && !narrow.zoneExpanded && <NarrowShelf count={groupCount} onShowZone={showNarrowZone} />}
            </div>
            {showSplitter && (
              <SplitterHandle
                zoneWidth={layout.zonePaneWidth}
                bounds={bounds}
                onDragStart={() => {
                  zoneWidth.startDrag(layout.zonePaneWidth);
                  setDragging(true);
                }}
                onDrag={zoneWidth.drag}
                onDragEnd={(width) => {
                  zoneWidth.endDrag(width);
                  setDragging(false);
                }}
                onStep={zoneWidth.store}
                onReset={zoneWidth.reset}
              />
            )}
            {layout.zoneVisible && (
              <div
                ref={zonePaneRef}
                className="zonePane"
                data-testid="zone-pane"
                hidden={!zoneShown}
                style={row && area.width > 0 ? { flex: `0 1 ${layout.zonePaneWidth}px` } : undefined}
              >
                <TabDragContext isWide={row}>
                  <ZoneGrid
                    ref={gridRef}
                    workspace={workspace}
                    layout={layout}
                    descriptors={descriptors}
                    evicted={evicted}
                    tabsEnabled={tabsEnabled}
                    trailingSpacer={trailingSpacer}
                    registerFind={findHandles.register}
                    onResizeGroups={store.resizeGroups}
                    onDraggingChange={setDragging}
                    onShowList={() => {
                      showNarrowList();
                      setWorkspacePage('notes');
                    }}
                  />
                </TabDragContext>
                <ScrollDots
                  zoneGridRef={gridRef}
                  paneRef={zonePaneRef}
                  groupIds={groupIds}
                  activeIndex={groupIds.indexOf(workspace.activeGroupId ?? '')}
                  orientation={layout.orientation}
                  zoneInScroll={layout.zoneInScroll}
                />
              </div>
            )}
          </div>
        </div>
      </div>
    </div>
  );
}
