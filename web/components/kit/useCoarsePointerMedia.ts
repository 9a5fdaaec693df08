import { useMediaQuery } from '@mantine/hooks';

/** The one media query that says a page starts with a coarse (touch) pointer at hand. */
const COARSE_POINTER_QUERY = '(any-pointer: coarse)';

/** Whether the media query says a coarse pointer is at hand; read at once, then followed. */
export function useCoarsePointerMedia(): boolean {
  return useMediaQuery(COARSE_POINTER_QUERY, undefined, { getInitialValueInEffect: false });
}
