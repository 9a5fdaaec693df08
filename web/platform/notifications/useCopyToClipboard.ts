import { useCallback, useEffect, useRef, useState } from 'react';

const COPIED_FOR_MS = 2000;

/**
 * copy(text) writes the text with the browser's asynchronous clipboard write; after each success
 * `copied` is true for 2000 ms (a new copy restarts the time). A failure is only logged.
 */
export function useCopyToClipboard(): { copied: boolean; copy: (text: string) => Promise<void> } {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = null;
    };
  }, []);

  const copy = useCallback(async (text: string) => {
    try {
      await navigator.clipboard.writeText(text);
    } catch (err) {
      console.error('[clipboard] copy failed', err);
      return;
    }
    if (!mounted.current) return;
    setCopied(true);
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      timer.current = null;
      if (mounted.current) setCopied(false);
    }, COPIED_FOR_MS);
  }, []);

  return { copied, copy };
}
