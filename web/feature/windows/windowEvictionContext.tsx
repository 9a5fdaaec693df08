// The page's rule for closing windows to make room, handed to the screens that open windows.

import { createContext, useContext, type ReactNode } from 'react';
import type { WindowEviction } from './windowEviction';

const WindowEvictionContext = createContext<WindowEviction | null>(null);

export function WindowEvictionProvider({ value, children }: { value: WindowEviction; children?: ReactNode }) {
  return <WindowEvictionContext.Provider value={value}>{children}</WindowEvictionContext.Provider>;
}

export function useWindowEviction(): WindowEviction {
  const value = useContext(WindowEvictionContext);
  if (value === null) throw new Error('useWindowEviction must be used within WindowEvictionProvider');
  return value;
}
