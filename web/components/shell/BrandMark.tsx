/** The program's mark: a white leaf on a kelp-green rounded square. */
export function BrandMark({ size = 24 }: { readonly size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 24 24" aria-hidden="true" className="brandMark">
      <defs>
        <linearGradient id="kelpa-brand-gradient" x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stopColor="#2ba884" />
          <stop offset="1" stopColor="#126e5a" />
        </linearGradient>
      </defs>
      <rect x="1" y="1" width="22" height="22" rx="6" fill="url(#kelpa-brand-gradient)" />
      <path d="M7.6 16.4 C6.6 11.4 10.6 6.9 17.5 6.5 C17.7 12.9 13.6 17.3 7.6 16.4 Z" fill="#fff" />
      <path d="M6.2 18 L13.4 10.8" stroke="#126e5a" strokeWidth="1.1" strokeLinecap="round" />
      <path d="M5.6 18.6 L7.6 16.4" stroke="#fff" strokeWidth="1.4" strokeLinecap="round" />
    </svg>
  );
}
