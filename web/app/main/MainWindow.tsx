// The main window: its code and its boot are read and run first, and the whole shell is then drawn
// in one piece. A suspended component would come back as a retry that the renderer does in slices,
// with frames between them that show nothing new, and the first cards would come later.

import { useEffect, useState } from 'react';
import { failureText, showBootFallbackError } from '../boot/bootFallback';
import type { MainApp } from './MainApp';
import type { MainBootResult } from './mainBoot';

interface Loaded {
  readonly Shell: typeof MainApp;
  readonly boot: MainBootResult | null;
}

let loading: Promise<Loaded> | null = null;

/**
 * The main window's code and boot, started once per page however often it is asked for: the page
 * script asks first, so that the code is read while the first render is done.
 */
export function loadMainWindow(): Promise<Loaded> {
  loading ??= import('./MainApp').then(async (module) => ({ Shell: module.MainApp, boot: await module.startMainBoot() }));
  return loading;
}

export function MainWindow() {
  // Asked for during the first render, so that nothing waits for the effects of the first paint.
  const pending = loadMainWindow();
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  useEffect(() => {
    let shown = true;
    // The boot reports its own failure (its fallback shows and `boot` is null); the code that
    // could not be read is reported here.
    pending.then(
      (next) => {
        if (shown) setLoaded(next);
      },
      (err: unknown) => showBootFallbackError(failureText(err)),
    );
    return () => {
      shown = false;
    };
  }, [pending]);
  if (loaded === null) return null;
  const { Shell, boot } = loaded;
  return <Shell boot={boot} />;
}
