// The main window: boots once per page, then renders the stores around the application shell.

import { useEffect, useState, type ReactNode } from 'react';
import { AppShell } from '../../components/shell';
import { NotesStoreProvider } from '../../stores/notes-store';
import { createPlatformAdapter, PlatformAdapterProvider } from '../../platform/adapter';
import { isDesktopRuntime } from '../../platform/runtime';
import { failureText, showBootFallbackError } from '../boot/bootFallback';
import { explainDatabaseFailure } from '../boot/databaseFailureCause';
import { ErrorBoundary } from '../ErrorBoundary';
import { runMainBoot, type MainBootResult } from './mainBoot';
import { installMainWindowHandlers } from './mainWindowInstalls';
import { drawingFileSeams } from './drawingFileSeams';
import { drawingsRuntimeSeams } from './drawingsRuntimeSeams';
import { bootSeams, installBootSeams } from './seams';

let mainBootStarted = false;
let mainBoot: Promise<MainBootResult | null> | null = null;

/** Runs the boot once per page, however often the component's effect runs. */
function startMainBoot(): Promise<MainBootResult | null> {
  if (!mainBootStarted || mainBoot === null) {
    mainBootStarted = true;
    installBootSeams(drawingFileSeams);
    installBootSeams(drawingsRuntimeSeams);
    mainBoot = runMainBoot({ createPlatformAdapter, seams: bootSeams(), desktop: isDesktopRuntime() }).catch((err: unknown) => {
      showBootFallbackError(failureText(err));
      void explainDatabaseFailure(err, createPlatformAdapter());
      return null;
    });
  }
  return mainBoot;
}

export function MainApp() {
  const [boot, setBoot] = useState<MainBootResult | null>(null);

  useEffect(() => {
    let mounted = true;
    void startMainBoot().then((result) => {
      if (mounted && result !== null) setBoot(result);
    });
    return () => {
      mounted = false;
    };
  }, []);

  useEffect(() => (boot === null ? undefined : installMainWindowHandlers(boot, bootSeams())), [boot]);

  if (boot === null) return null;
  const shell = boot.stores.reduceRight<ReactNode>(
    (inner, store) => store.wrap(inner),
    <ErrorBoundary>
      <AppShell />
    </ErrorBoundary>,
  );
  const content = (
    <>
      {shell}
      {boot.drawings.promptHost}
    </>
  );
  return (
    <PlatformAdapterProvider adapter={boot.adapter}>
      <NotesStoreProvider store={boot.notesStore}>{boot.drawings.wrap ? boot.drawings.wrap(content) : content}</NotesStoreProvider>
    </PlatformAdapterProvider>
  );
}
