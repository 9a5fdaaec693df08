// The name views show for a colour key, following the user's names and the active language.
// Outside a colour names provider (a note window) the built-in names apply.

import { useCallback, useSyncExternalStore } from 'react';
import { useTranslation } from 'react-i18next';
import { colorDisplayName, type ColorDisplayNames } from '../../domain/colors';
import { useOptionalColorNamesStoreApi } from './kit';

const NONE: ColorDisplayNames = {};
const noSubscription = () => () => {};

export function useColorDisplayName(): (key: string) => string {
  const { t } = useTranslation();
  const store = useOptionalColorNamesStoreApi();
  const pick = useCallback(() => store?.getState().displayNames ?? NONE, [store]);
  const names = useSyncExternalStore(store?.subscribe ?? noSubscription, pick, pick);
  return useCallback((key: string) => colorDisplayName(names, (k) => t(k), key), [names, t]);
}
