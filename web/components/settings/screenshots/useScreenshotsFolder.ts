import { useCallback, useState } from 'react';
import {
  effectiveExportPattern,
  readExportPattern,
  readScreenshotsDir,
  writeExportPattern,
  writeScreenshotsDir,
} from '../../../domain/drawings/export';
import { usePlatformAdapter } from '../../../platform/adapter';

export interface ScreenshotsFolder {
  /** The folder as stored; null for the default one. */
  readonly stored: string | null;
  readonly fieldText: string;
  readonly setFieldText: (text: string) => void;
  readonly pattern: string;
  readonly apply: () => void;
  readonly reset: () => void;
  readonly pick: () => void;
  readonly open: () => void;
  readonly applyPattern: (pattern: string) => void;
}

/** The screenshots folder and file-name pattern, read once when the block mounts, and their actions. */
export function useScreenshotsFolder(): ScreenshotsFolder {
  const adapter = usePlatformAdapter();
  const [stored, setStored] = useState<string | null>(() => readScreenshotsDir(adapter));
  const [fieldText, setFieldText] = useState(() => stored ?? '');
  const [pattern, setPattern] = useState(() => effectiveExportPattern(readExportPattern(adapter)));

  const store = useCallback(
    (dir: string | null) => {
      writeScreenshotsDir(adapter, dir);
      setStored(dir);
      setFieldText(dir ?? '');
    },
    [adapter],
  );
  const apply = useCallback(() => {
    const text = fieldText.trim();
    store(text === '' ? null : text);
  }, [fieldText, store]);
  const reset = useCallback(() => store(null), [store]);
  const pick = useCallback(() => {
    adapter
      .pickDirectory()
      .then((dir) => {
        if (dir !== null) store(dir);
      })
      .catch((err: unknown) => console.error('[screenshots] failed to pick directory', err));
  }, [adapter, store]);
  const open = useCallback(() => {
    const target = stored !== null ? Promise.resolve(stored) : adapter.resolveDirectory('Picture', 'Screenshots');
    target.then((path) => adapter.openFolder(path)).catch((err: unknown) => console.error('[screenshots] failed to open folder', err));
  }, [adapter, stored]);
  const applyPattern = useCallback(
    (next: string) => {
      writeExportPattern(adapter, next);
      setPattern(next);
    },
    [adapter],
  );
  return { stored, fieldText, setFieldText, pattern, apply, reset, pick, open, applyPattern };
}
