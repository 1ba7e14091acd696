// RoutelaySingleTone: the one pointer through which every module reaches the
// connection facade. The facade derives from it; the pointer is set while the
// facade object lives and is null before and after.
//
// The pointer is defined once, in the Routelay library (see RoutelayAdapter.h,
// which declares the instantiation extern), so every module sees one copy.
#pragma once

template <class T>
class RoutelaySingleTone {
 public:
  RoutelaySingleTone() { m_pSingleTone = static_cast<T*>(this); }
  ~RoutelaySingleTone() { m_pSingleTone = nullptr; }
  RoutelaySingleTone(const RoutelaySingleTone&) = delete;
  RoutelaySingleTone& operator=(const RoutelaySingleTone&) = delete;

  static T* GetSingleTone() { return m_pSingleTone; }

 protected:
  // Called by the complete object's destructor, so that the pointer is gone
  // before the other bases are torn down.
  static void ClearSingleTone() { m_pSingleTone = nullptr; }

 private:
  static T* m_pSingleTone;
};
