import { useEffect, useState } from 'react';
import { currentColorScheme, subscribeColorScheme, type RenderMode } from '../../domain/drawings';

/** The colour scheme the document shows, following its changes. */
export function useColorScheme(): RenderMode {
  const [scheme, setScheme] = useState(currentColorScheme);
  useEffect(() => subscribeColorScheme(setScheme), []);
  return scheme;
}
