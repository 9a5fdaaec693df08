// The main window's drawing runtime as its boot sees it: the drawings store with its provider, the
// dirty drawings, the save registry (combined with the drawing windows), the close gate and its
// dialog, the exit answers, and the section reconciliation at start.

import { createElement, Fragment, type ReactNode } from 'react';
import type { RemoteDrawingWindowsPort } from '../../domain/drawing-close';
import { drainDrawingSaveTails } from '../../domain/drawing-panel';
import { getDeviceId } from '../../domain/device';
import { prepareDiscardAllDirtyDrawings, reconcileDrawingsSection, saveAllDirtyDrawings } from '../../feature/drawings-runtime';
import { i18n } from '../../locales';
import type { PlatformAdapter } from '../../platform/adapter';
import { reportFailure } from '../../platform/notifications';
import { drawingsEnabledSetting } from '../../platform/settings';
import { createDrawingRuntime, DrawingsStoreProvider, type DrawingRuntime } from '../../stores/drawings-store';
import { DrawingClosePromptHost } from '../../components/drawing-close';
import { captureNotices } from './capture/captureNotices';
import type { DrawingsRuntime, RemoteDrawingWindows } from './bootTypes';

const DRAWING_EXIT_RESOLVED_EVENT = 'drawing-exit-resolved';

function remotePortOf(
  remote: RemoteDrawingWindows | null,
): (RemoteDrawingWindowsPort & Partial<{ announceExitResolved(): Promise<void> }>) | null {
  if (remote === null) return null;
  const candidate = remote as Partial<RemoteDrawingWindowsPort>;
  return candidate.mirror !== undefined && typeof candidate.foreignDirtyIds === 'function'
    ? (remote as unknown as RemoteDrawingWindowsPort)
    : null;
}

export function reportCloseRefusal(error: unknown): void {
  reportFailure((key) => i18n.t(key), '[drawings] failed to close the drawing(s)', 'drawingPanel.closeFailedTitle', error);
}

/** The boot's view of a page's drawing runtime. */
function bootDrawingsRuntime(adapter: PlatformAdapter, runtime: DrawingRuntime, announce: () => Promise<void>): DrawingsRuntime {
  const exitDeps = runtime;
  return {
    confirmClosingTabs: runtime.gate.confirmClosingTabs,
    confirmReplacingTab: runtime.gate.confirmReplacingTab,
    confirmAppExit: async () => (await runtime.gate.confirmAppExit()) ?? 'proceed',
    saveAllDirty: () => saveAllDirtyDrawings(exitDeps),
    prepareDiscardAllDirty: () => prepareDiscardAllDirtyDrawings(exitDeps),
    drainDrawingSaveTails: () => drainDrawingSaveTails(),
    notifySectionOff: () => captureNotices.sectionOff('open'),
    announceExitResolved: async (decision) => {
      if (decision === 'save-all' || decision === 'discard-all') await announce();
    },
    reconcileSectionOff: () =>
      reconcileDrawingsSection({
        isDrawingsEnabled: () => drawingsEnabledSetting.get(adapter),
        listLiveDrawingIds: () => runtime.drawingsStore.listLiveDrawingIds(),
        softDeleteDrawings: (ids) => runtime.drawingsStore.softDeleteDrawings(ids),
      }),
    drawingsDir: runtime.drawingsDir,
    promptHost: createElement(DrawingClosePromptHost, { runtime }),
    dirtyDrawings: runtime.dirtyStore,
    wrap: (children: ReactNode) => createElement(DrawingsStoreProvider, { runtime }, createElement(Fragment, null, children)),
  };
}

/** The main window's drawings runtime, answering the drawing windows through `remote`. */
export async function createMainDrawingsRuntime(adapter: PlatformAdapter, remote: RemoteDrawingWindows | null): Promise<DrawingsRuntime> {
  const port = remotePortOf(remote);
  const runtime = createDrawingRuntime(adapter, getDeviceId(adapter), { remote: port, reportCloseRefusal });
  const announce = async () => {
    if (port?.announceExitResolved) await port.announceExitResolved();
    else await adapter.emitEvent(DRAWING_EXIT_RESOLVED_EVENT, {});
  };
  return bootDrawingsRuntime(adapter, runtime, announce);
}
