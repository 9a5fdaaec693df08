import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import type { MessagePart } from '../../domain/settings-screen';

/** Turns message parts into text: each sentence translated with its values, joined by a blank. */
export function useHotkeyText(): (parts: readonly MessagePart[]) => string {
  const { t } = useTranslation();
  return useCallback(
    (parts) =>
      parts
        .map((part) => {
          const values: Record<string, string> = {};
          for (const [name, value] of Object.entries(part.values ?? {}))
            values[name] = typeof value === 'string' ? value : t(value.textKey);
          return t(part.key, values);
        })
        .join(' '),
    [t],
  );
}
