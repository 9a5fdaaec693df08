// The page's platform pieces on `window.__kelpaDev`, for trying things from the developer console
// and for the browser and desktop tests. It grants nothing a page script could not do already:
// the host answers whatever our own pages send, with or without it.

import { changeLanguage, i18n } from '../locales';
import type { Language } from '../locales';
import { createPlatformAdapter } from './adapter/create';
import type { PlatformAdapter } from './adapter/types';
import * as settings from './settings';

interface DevConsoleHandle {
  readonly adapter: PlatformAdapter;
  readonly settings: typeof settings;
  readonly i18n: typeof i18n;
  changeLanguage(language: Language): Promise<void>;
}

declare global {
  interface Window {
    __kelpaDev?: DevConsoleHandle;
  }
}

export function installDevConsoleHandle(): void {
  if (typeof window === 'undefined') return;
  const adapter = createPlatformAdapter();
  window.__kelpaDev = {
    adapter,
    settings,
    i18n,
    changeLanguage: (language) => changeLanguage(language, adapter),
  };
}
