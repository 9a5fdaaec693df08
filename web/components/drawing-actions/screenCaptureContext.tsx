// The main page's screen capture, handed to the drawings place's "+" menu.

import { createContext, useContext, type ReactNode } from 'react';
import type { CaptureHandlers } from '../../feature/desktop';

const ScreenCaptureContext = createContext<CaptureHandlers | null>(null);

export function ScreenCaptureProvider({ value, children }: { value: CaptureHandlers; children?: ReactNode }) {
  return <ScreenCaptureContext.Provider value={value}>{children}</ScreenCaptureContext.Provider>;
}

export function useScreenCapture(): CaptureHandlers {
  const value = useContext(ScreenCaptureContext);
  if (value === null) throw new Error('useScreenCapture must be used within ScreenCaptureProvider');
  return value;
}
