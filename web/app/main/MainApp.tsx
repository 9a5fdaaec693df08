// The main window: boots once per page, then renders the stores around the application shell.

import { useEffect, useMemo, type ReactNode } from 'react';
import { AppShell } from '../../components/shell';
import { ScreenCaptureProvider } from '../../components/drawing-actions';
import { UnstoredTextPromptHost } from '../../components/unstored-text';
import { createCaptureStart } from '../../feature/capture-start';
import { WindowEvictionProvider } from '../../feature/windows';
import { DirtyDrawingsStoreProvider } from '../../stores/dirty-drawings';
import { NotesStoreProvider } from '../../stores/notes-store';
import { createPlatformAdapter, pageAdapter, PlatformAdapterProvider } from '../../platform/adapter';
import { isDesktopRuntime } from '../../platform/runtime';
import { hideBootFallback } from '../boot/bootFallback';
import { showBootFailure } from '../boot/databaseFailureCause';
import { ErrorBoundary } from '../ErrorBoundary';
import { captureNotices } from './capture/captureNotices';
import { installMainClickProbe } from './clickProbeStep';
import { createColourStoresStep } from './colourStoresStep';
import { drawingFileScans } from './drawingFileScans';
import { createRemoteDrawingWindows, startDrawingWindowTracker } from './drawingWindowTracker';
import { createFilterChipsStoreStep } from './filterChipsStoreStep';
import { createMainDrawingsRuntime } from './mainDrawingsRuntime';
import { runMainBoot, type MainBootParts, type MainBootResult } from './mainBoot';
import { installMainWindowHandlers } from './mainWindowInstalls';
import { createQuickFiltersStoreStep } from './quickFiltersStoreStep';
import { createSavedFiltersStoreStep } from './savedFiltersStoreStep';
import { createTagsStoreStep } from './tagsStoreStep';
import { createTasksStoreStep } from './tasksStoreStep';

/** The main window's boot with its real parts. */
const mainBootParts = (): MainBootParts => ({
  createPlatformAdapter: pageAdapter,
  desktop: isDesktopRuntime(),
  startDrawingWindowTracker,
  createRemoteWindows: createRemoteDrawingWindows,
  installClickProbe: installMainClickProbe,
  scans: drawingFileScans,
  createDrawingsRuntime: createMainDrawingsRuntime,
  stores: [
    createTagsStoreStep,
    createFilterChipsStoreStep,
    createQuickFiltersStoreStep,
    createSavedFiltersStoreStep,
    createColourStoresStep,
    createTasksStoreStep,
  ],
});

let mainBoot: Promise<MainBootResult | null> | null = null;

/** Runs the boot once per page, however often it is asked for: the page asks as soon as this code is in. */
export function startMainBoot(): Promise<MainBootResult | null> {
  mainBoot ??= runMainBoot(mainBootParts()).catch((err: unknown) => {
    void showBootFailure(err, createPlatformAdapter());
    return null;
  });
  return mainBoot;
}

/** The main window once its boot is over (null: the boot failed and its fallback shows). */
export function MainApp({ boot }: { boot: MainBootResult | null }) {
  const capture = useMemo(() => (boot === null ? null : createCaptureStart(boot.adapter, captureNotices)), [boot]);
  useEffect(() => {
    if (boot === null || capture === null) return undefined;
    const uninstall = installMainWindowHandlers(boot, capture);
    // The page has started once its shell is on screen and it answers its window's requests.
    hideBootFallback();
    return uninstall;
  }, [boot, capture]);

  if (boot === null || capture === null) return null;
  const shell = boot.stores.reduceRight<ReactNode>(
    (inner, store) => store.wrap(inner),
    <ErrorBoundary>
      <AppShell />
    </ErrorBoundary>,
  );
  return (
    <PlatformAdapterProvider adapter={boot.adapter}>
      <WindowEvictionProvider value={boot.isEvictable}>
        <ScreenCaptureProvider value={capture}>
          <NotesStoreProvider store={boot.notesStore}>
            <DirtyDrawingsStoreProvider store={boot.drawings.dirtyDrawings}>
              {boot.drawings.wrap(
                <>
                  {shell}
                  {boot.drawings.promptHost}
                  <UnstoredTextPromptHost />
                </>,
              )}
            </DirtyDrawingsStoreProvider>
          </NotesStoreProvider>
        </ScreenCaptureProvider>
      </WindowEvictionProvider>
    </PlatformAdapterProvider>
  );
}
