export { isSupportedLanguage, translationResources } from './resources';
export type { Language } from './resources';
export { changeLanguage, i18n, initTextResource, readLanguage } from './i18n';
export { applyTrayMenuLabels } from './trayLabels';
