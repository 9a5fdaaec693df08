// The page's i18n instance: set up once when the shared page script loads, before anything
// renders; components reach it through react-i18next and re-render when the language changes.

import i18next from 'i18next';
import { initReactI18next } from 'react-i18next';
import { createPlatformAdapter } from '../platform/adapter/create';
import type { PlatformAdapter } from '../platform/adapter/types';
import { SETTING_KEYS } from '../platform/settings/keys';
import { defaultLanguage, isSupportedLanguage, translationResources, type Language } from './resources';

export const i18n = i18next.createInstance();

/** The stored interface language; an absent or unknown value ("EN", "de") reads as Russian. */
export function readLanguage(adapter: PlatformAdapter): Language {
  const stored = adapter.getSetting(SETTING_KEYS.language);
  return isSupportedLanguage(stored) ? stored : defaultLanguage;
}

function setDocumentLanguage(language: string): void {
  if (typeof document !== 'undefined') document.documentElement.lang = language;
}

/**
 * Initialises the page's i18n instance with the stored language (read through an adapter made for
 * this alone unless one is given) and sets the document's language. Later calls change nothing.
 */
export function initTextResource(adapter: PlatformAdapter = createPlatformAdapter()) {
  if (!i18n.isInitialized) {
    void i18n.use(initReactI18next).init({
      ...translationResources,
      lng: readLanguage(adapter),
      supportedLngs: [...(['ru', 'en'] satisfies Language[])],
      initAsync: false,
      returnNull: false,
      // A placeholder without a passed value stays as written.
      missingInterpolationHandler: (_text: string, match: RegExpExecArray) => match[0],
    });
  }
  setDocumentLanguage(i18n.language);
  return i18n;
}

/**
 * Stores the language and switches this page to it. Other open windows keep their language until
 * they load again: the language key has no change event.
 */
export async function changeLanguage(language: Language, adapter: PlatformAdapter): Promise<void> {
  adapter.setSetting(SETTING_KEYS.language, language);
  await i18n.changeLanguage(language);
  setDocumentLanguage(language);
}
