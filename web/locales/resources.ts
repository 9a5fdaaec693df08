// The text resource: Russian (the default and the fallback for any text missing in English) and
// English, one namespace "translation" each. Keys are the section name, a dot and the key inside
// the section; "{{name}}" placeholders; plural groups with the suffixes _one, _few, _many, _other.

import en from './en.json';
import ru from './ru.json';

const supportedLanguages = ['ru', 'en'] as const;
export type Language = (typeof supportedLanguages)[number];
export const defaultLanguage: Language = 'ru';

export function isSupportedLanguage(value: unknown): value is Language {
  return (supportedLanguages as readonly unknown[]).includes(value);
}

export const translationResources = {
  resources: {
    ru: { translation: ru },
    en: { translation: en },
  },
  fallbackLng: defaultLanguage,
  interpolation: { escapeValue: false },
};
